// The stack protector's guard and its failure, in place of mingw's libssp. libssp seeds the guard
// with CryptGenRandom, which loads three cryptographic DLLs before the window's first line runs;
// this seeds it as Windows' own compilers seed their security cookie, from values that differ
// in every process and cost nothing to read.
#include <windows.h>

#include <cstdint>
#include <initializer_list>

// The names the compiler's stack protector uses. NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
std::uintptr_t __stack_chk_guard = 0;
[[noreturn]] void __stack_chk_fail();
// Declared, as never returning, by mingw's string.h.
void __chk_fail();
}

namespace {

constexpr DWORD kFastFailAvailable = 23;   // PF_FASTFAIL_AVAILABLE
constexpr UINT kStackOverrun = 0xC0000409; // STATUS_STACK_BUFFER_OVERRUN

// splitmix64's finaliser: every input bit reaches every output bit.
constexpr std::uint64_t mixed(std::uint64_t value) {
    value = (value ^ (value >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27U)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31U);
}

// Runs before any other constructor and before wWinMain, while no guarded frame is on the stack.
// The low byte stays zero, so that a string overrun cannot copy the guard out or in.
__attribute__((constructor(101), no_stack_protector)) void seedTheStackGuard() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const int onTheStack = 0;
    std::uint64_t seed =
        mixed((static_cast<std::uint64_t>(now.dwHighDateTime) << 32U) | now.dwLowDateTime);
    for (const std::uint64_t value :
         {static_cast<std::uint64_t>(counter.QuadPart), __builtin_ia32_rdtsc(),
          static_cast<std::uint64_t>(GetCurrentProcessId()) << 32U | GetCurrentThreadId(),
          GetTickCount64(), reinterpret_cast<std::uint64_t>(&onTheStack),
          reinterpret_cast<std::uint64_t>(&__stack_chk_guard)})
        seed = mixed(seed ^ value);
    __stack_chk_guard = static_cast<std::uintptr_t>(seed & ~std::uint64_t{0xFF});
    if (__stack_chk_guard == 0)
        __stack_chk_guard = 0x2B992DDFA2324900ULL;
}

// Ends the process at once, reporting a stack overrun as Windows' own programs do: no handler,
// no unwinding, nothing more of the corrupted stack used.
[[noreturn]] void endTheProcess() {
    if (IsProcessorFeaturePresent(kFastFailAvailable))
        asm volatile("int $0x29" : : "c"(2)); // __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE)
    TerminateProcess(GetCurrentProcess(), kStackOverrun);
    __builtin_trap();
}

} // namespace

void __stack_chk_fail() {
    endTheProcess();
}

// What the checked string and memory calls (_FORTIFY_SOURCE) call on an overflow.
void __chk_fail() {
    endTheProcess();
}
// NOLINTEND(bugprone-reserved-identifier)
