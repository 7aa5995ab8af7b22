#include "app/crash/crash_files.h"

#include "app/crash/signal_safe_text.h"

#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace kyDRX {
namespace {

void writeValue(int fd, const void* value, std::size_t size) { writeAll(fd, static_cast<const char*>(value), size); }

// Writes what is readable of the range; write() reports an unreadable
// source as an error instead of faulting, so the slice stops where the
// stack's mapping ends.
std::uint64_t readableLength(std::uintptr_t start, std::size_t length, int scratchFd)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    std::uint64_t readable = 0;
    while (readable < length) {
        const std::uintptr_t at = start + readable;
        std::size_t chunk = static_cast<std::size_t>(page) - (at % static_cast<std::size_t>(page));
        if (chunk > length - readable)
            chunk = length - readable;
        // The raw system call: the slice copies the stack as it is, poisoned
        // guard bytes of an instrumented build included, which a checked
        // write() wrapper would take for an overflow.
        if (::syscall(SYS_write, scratchFd, reinterpret_cast<const void*>(at), chunk) != static_cast<long>(chunk))
            break;
        readable += chunk;
    }
    return readable;
}

void writeFrameLine(int fd, std::uintptr_t address, const ModuleTable& modules)
{
    char line[kMaxLineLength + 1];
    SignalSafeText text(line, sizeof line);
    ModuleAddress where{};
    text.text(" Unknown ");
    if (modules.find(address, where))
        text.text("\t\t").hex(where.segment, 8).text(":").hex(where.offset, 8).text("!").text(where.path);
    else
        text.text("\t\t").hex(0, 8).text(":").hex(address, 8).text("!");
    writeAll(fd, text.c_str(), text.length());
    writeAll(fd, "\r\n", 2);
}

}  // namespace

std::uintptr_t instructionAddress(const ucontext_t* context)
{
#if defined(__x86_64__)
    return context ? static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RIP]) : 0;
#elif defined(__aarch64__)
    return context ? static_cast<std::uintptr_t>(context->uc_mcontext.pc) : 0;
#else
    (void)context;
    return 0;
#endif
}

std::uintptr_t stackAddress(const ucontext_t* context)
{
#if defined(__x86_64__)
    return context ? static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RSP]) : 0;
#elif defined(__aarch64__)
    return context ? static_cast<std::uintptr_t>(context->uc_mcontext.sp) : 0;
#else
    (void)context;
    return 0;
#endif
}

void writeDump(int fd, int signal, const siginfo_t* info, const ucontext_t* context)
{
    writeValue(fd, kDumpMagic, sizeof kDumpMagic);
    writeValue(fd, &kDumpVersion, sizeof kDumpVersion);
    const std::int32_t numbers[2] = {signal, info ? info->si_code : 0};
    writeValue(fd, numbers, sizeof numbers);
    const std::uint64_t addresses[3] = {info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0,
                                        instructionAddress(context), stackAddress(context)};
    writeValue(fd, addresses, sizeof addresses);

    const std::uint64_t registerBytes = context ? sizeof context->uc_mcontext : 0;
    writeValue(fd, &registerBytes, sizeof registerBytes);
    if (context)
        writeValue(fd, &context->uc_mcontext, sizeof context->uc_mcontext);

    // The slice's length goes first, so it is measured against the dump
    // file itself and then written for real.
    const std::uintptr_t stack = addresses[2];
    const off_t lengthAt = ::lseek(fd, 0, SEEK_CUR);
    std::uint64_t sliceBytes = 0;
    writeValue(fd, &sliceBytes, sizeof sliceBytes);
    if (stack)
        sliceBytes = readableLength(stack, kStackSliceBytes, fd);
    if (lengthAt >= 0)
        ::pwrite(fd, &sliceBytes, sizeof sliceBytes, lengthAt);
}

void writeStackLog(int fd, const char* header, const ucontext_t* context, const ModuleTable& modules)
{
    std::size_t headerLength = 0;
    while (header && header[headerLength])
        ++headerLength;
    writeAll(fd, header, headerLength);
    writeAll(fd, "\r\n", 2);
    const std::uintptr_t faulting = instructionAddress(context);
    if (faulting)
        writeFrameLine(fd, faulting, modules);
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames - 1);
    for (int i = 0; i < count; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (address == 0)
            break;
        // Return addresses name the instruction after the call.
        writeFrameLine(fd, address - 1, modules);
    }
}

}  // namespace kyDRX
