// Whether the tests run under the address sanitizer. Its quarantine keeps freed memory resident
// for a while, so checks that memory does not grow say nothing there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
