#pragma once

#include <cstddef>

namespace Platform::linux_backend {

// One fixed block of memory for a typed password: locked into RAM so it never reaches swap,
// zeroed on `clear()` and on destruction, never copied. Keys go in as UTF-8 bytes one at a
// time; nothing here makes a string of them.
class SecretBuffer {
public:
    static constexpr std::size_t capacity = 1024;

    SecretBuffer();
    ~SecretBuffer();
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;

    // False when the bytes do not fit; the buffer is left as it was.
    bool append(const char* bytes, std::size_t count);
    // Drops the last character (a whole UTF-8 sequence).
    void removeLast();
    void clear();
    std::size_t size() const { return size_; }
    // The number of characters, for the dots of the prompt.
    std::size_t characters() const;
    const char* data() const { return data_; }
    // Whether every byte of the block is zero (tests only).
    bool isZeroed() const;

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace Platform::linux_backend
