#include "Platform/linux/system/SecretBuffer.h"

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace Platform::linux_backend {

SecretBuffer::SecretBuffer()
{
    data_ = static_cast<char*>(std::calloc(capacity + 1, 1));
    if (data_) {
        // Locking may be refused (a tight RLIMIT_MEMLOCK); the buffer still works, unlocked.
        mlock(data_, capacity + 1);
        madvise(data_, capacity + 1, MADV_DONTDUMP);
    }
}

SecretBuffer::~SecretBuffer()
{
    if (!data_)
        return;
    explicit_bzero(data_, capacity + 1);
    munlock(data_, capacity + 1);
    std::free(data_);
}

bool SecretBuffer::append(const char* bytes, std::size_t count)
{
    if (!data_ || count > capacity - size_)
        return false;
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
    return true;
}

void SecretBuffer::removeLast()
{
    while (size_ > 0) {
        const unsigned char byte = static_cast<unsigned char>(data_[--size_]);
        data_[size_] = 0;
        if ((byte & 0xC0) != 0x80)
            break; // the lead byte of the character
    }
}

void SecretBuffer::clear()
{
    if (data_)
        explicit_bzero(data_, capacity + 1);
    size_ = 0;
}

std::size_t SecretBuffer::characters() const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        if ((static_cast<unsigned char>(data_[i]) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

bool SecretBuffer::isZeroed() const
{
    for (std::size_t i = 0; data_ && i <= capacity; ++i) {
        if (data_[i] != 0)
            return false;
    }
    return true;
}

} // namespace Platform::linux_backend
