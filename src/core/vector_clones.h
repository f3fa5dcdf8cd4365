// Loops that the compiler widens to vectors get a second copy for AVX2,
// picked at start where the processor has it; elsewhere (and in the
// browser) the one plain copy.
#pragma once

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VECTOR_CLONES
#endif
