#pragma once
// VE_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer, under gcc (which defines
// __SANITIZE_ADDRESS__) and under clang (which only answers __has_feature), else 0.
#if defined(__SANITIZE_ADDRESS__)
#define VE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VE_ADDRESS_SANITIZER
#define VE_ADDRESS_SANITIZER 0
#endif
