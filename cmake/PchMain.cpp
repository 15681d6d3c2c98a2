// The one source of the two targets that build the shared precompiled headers.
int main()
{
    return 0;
}
