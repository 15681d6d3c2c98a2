#include "App/TolvaneApp.h"

int main(int argc, char** argv)
{
    return TolvaneApp::run(QStringLiteral(TOLVANE_BUNDLE_IDENTIFIER), argc, argv);
}
