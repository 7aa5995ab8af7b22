#pragma once
// The two files of a crash report, written by the signal handler into
// descriptors opened at start-up: the dump (signal, fault address,
// registers and a slice of the faulting stack, in the program's own
// format) and the stack log (one line per frame: " Unknown " and
// "\t\t<segment>:<offset>!<module>", the offset as addr2line takes it).
#include "app/crash/module_table.h"

#include <signal.h>
#include <ucontext.h>

#include <cstddef>
#include <cstdint>

namespace kyDRX {

// "QMDRXDMP", format version, then records; see writeDump.
constexpr char kDumpMagic[8] = {'Q', 'M', 'D', 'R', 'X', 'D', 'M', 'P'};
constexpr std::uint32_t kDumpVersion = 1;
constexpr std::size_t kStackSliceBytes = 16384;
constexpr int kMaxFrames = 255;
constexpr std::size_t kMaxLineLength = 254;

// Signal-safe. Header: magic, version, signal, si_code, fault address,
// instruction and stack addresses; then the count and bytes of the
// machine's general registers; then the count and bytes of the stack
// slice from the stack address up (shorter where the stack ends).
void writeDump(int fd, int signal, const siginfo_t* info, const ucontext_t* context);

// Signal-safe: the header line, then the faulting instruction and the
// frames, innermost first.
void writeStackLog(int fd, const char* header, const ucontext_t* context, const ModuleTable& modules);

// The instruction and stack addresses of the interrupted context (0 when
// unknown on this machine).
std::uintptr_t instructionAddress(const ucontext_t* context);
std::uintptr_t stackAddress(const ucontext_t* context);

}  // namespace kyDRX
