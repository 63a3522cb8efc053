// The system's CP936 converter, per system.
#pragma once

// The system's converter for CP936, which the code page tables are built from; not part of the
// platform's interface.
#include <cstddef>

namespace platform::detail {

class CodePageDecoder {
  public:
    CodePageDecoder();
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // False when the system has no CP936: then only ASCII is known.
    bool Ready() const;
    // One character, one or two bytes, as a UTF-16 code unit; 0 when undefined.
    char16_t operator()(const char* bytes, size_t length) const;

  private:
    void* State;
};

} // namespace platform::detail
