// Linked into every test binary: when a case runs past its time-out, the test runner
// (cmake/run_test_binary.py) sends SIGUSR2 and then ends the process. Here each thread answers
// with its own stack, through the sanitizer runtime: first the thread that took the signal (the
// main thread, which runs the cases), then every other thread in turn, a line "[ STACKS   ] end"
// after the last. The hung thread may hold any lock (the allocator's, stdio's), so only
// async-signal-safe calls are made here: raw writes to stderr, /proc read with system calls.
#include <atomic>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

constexpr int kRequest = SIGUSR2;
constexpr long kAnswerNs = 5'000'000'000L; // how long a thread has to print its stack

std::atomic<long> leader{0};  // the thread that took the runner's signal
std::atomic<long> answered{0};

void put(const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(2, text, size);
        if (n <= 0)
            return;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

void put(const char* text) { put(text, std::strlen(text)); }

void putNumber(long value)
{
    char digits[24];
    std::size_t at = sizeof digits;
    do {
        digits[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && at > 0);
    put(digits + at, sizeof digits - at);
}

// Reads /proc/self/task/TID/LEAF into buf (NUL-terminated); the length read, or -1.
long readTaskFile(long tid, const char* leaf, char* buf, std::size_t size)
{
    char path[64] = "/proc/self/task/";
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + tid % 10);
        tid /= 10;
    } while (tid > 0 && n < sizeof digits);
    std::size_t at = std::strlen(path);
    while (n > 0)
        path[at++] = digits[--n];
    path[at++] = '/';
    for (const char* c = leaf; *c && at + 1 < sizeof path; ++c)
        path[at++] = *c;
    path[at] = '\0';
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const ssize_t got = read(fd, buf, size - 1);
    close(fd);
    if (got < 0)
        return -1;
    buf[got] = '\0';
    return got;
}

// "[ STACKS   ] thread TID (NAME)" and what follows it on that line.
void putThreadHeader(long tid, const char* tail)
{
    char name[64];
    put("[ STACKS   ] thread ");
    putNumber(tid);
    if (readTaskFile(tid, "comm", name, sizeof name) > 0) {
        name[std::strcspn(name, "\n")] = '\0';
        put(" (");
        put(name);
        put(")");
    }
    put(tail);
}

// Whether the thread blocks the request (the GL driver's own threads block every signal).
bool blocksRequest(long tid)
{
    char status[4096];
    if (readTaskFile(tid, "status", status, sizeof status) <= 0)
        return false;
    const char* line = std::strstr(status, "SigBlk:");
    if (!line)
        return false;
    unsigned long long mask = 0;
    for (const char* c = line + 7; *c && *c != '\n'; ++c) {
        if (*c >= '0' && *c <= '9')
            mask = mask * 16 + static_cast<unsigned>(*c - '0');
        else if (*c >= 'a' && *c <= 'f')
            mask = mask * 16 + static_cast<unsigned>(*c - 'a' + 10);
    }
    return (mask >> (kRequest - 1)) & 1;
}

void printOwnStack()
{
    if (__sanitizer_print_stack_trace)
        __sanitizer_print_stack_trace();
    else
        put("    (no sanitizer runtime in this build: no stack)\n");
}

void askThread(long tid)
{
    if (blocksRequest(tid)) {
        putThreadHeader(tid, ": blocks signals, no stack\n");
        return;
    }
    putThreadHeader(tid, ":\n");
    const long before = answered.load();
    if (syscall(SYS_tgkill, static_cast<long>(getpid()), tid, kRequest) != 0) {
        put("    (gone)\n");
        return;
    }
    const timespec step{0, 10'000'000};
    for (long waited = 0; waited < kAnswerNs; waited += step.tv_nsec) {
        if (answered.load() != before)
            return;
        nanosleep(&step, nullptr);
    }
    put("    (no answer within 5 s)\n");
}

struct Dirent64 {
    unsigned long long ino;
    long long off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

void onRequest(int, siginfo_t*, void*)
{
    const long self = syscall(SYS_gettid);
    long none = 0;
    if (!leader.compare_exchange_strong(none, self)) {
        printOwnStack();
        answered.fetch_add(1);
        return;
    }
    putThreadHeader(self, ", which took the request:\n");
    printOwnStack();
    const int dir = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        alignas(8) char entries[4096];
        for (;;) {
            const long got = syscall(SYS_getdents64, dir, entries, sizeof entries);
            if (got <= 0)
                break;
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const Dirent64*>(entries + at);
                at += entry->reclen;
                long tid = 0;
                for (const char* c = entry->name; *c >= '0' && *c <= '9'; ++c)
                    tid = tid * 10 + (*c - '0');
                if (tid > 0 && tid != self)
                    askThread(tid);
            }
        }
        close(dir);
    }
    put("[ STACKS   ] end\n");
}

struct InstallHandler {
    InstallHandler()
    {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = onRequest;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(kRequest, &action, nullptr);
    }
} installHandler;

} // namespace
