// libFuzzer target: the run file reader. Any bytes must give a run or one short
// error line, never a crash, a hang or a huge allocation. The input is read as
// it is, and again as the payload of a header with the right length and
// checksum (else nearly every input would stop at the checksum). A run that is
// read must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "replay/RunFile.h"

namespace {
void check(const std::string& bytes) {
    spin::RunFile run;
    std::string error;
    if (!spin::RunFile::read(bytes, run, error)) {
        if (error.empty() || error.find('\n') != std::string::npos || error.size() > 300) std::abort();
        return;
    }
    const std::vector<std::uint8_t> again = run.write();
    spin::RunFile back;
    if (!spin::RunFile::read(std::string(again.begin(), again.end()), back, error)) std::abort();
    if (!(back.frames == run.frames) || back.checks != run.checks || back.runLine != run.runLine) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    check(raw);
    std::string sealed = "SRUN";
    const auto length = static_cast<std::uint32_t>(size);
    const std::uint32_t sum = spin::crc32(data, size);
    sealed += static_cast<char>(spin::RunFile::formatVersion & 0xFF);
    sealed += static_cast<char>(spin::RunFile::formatVersion >> 8);
    for (int i = 0; i < 4; ++i) sealed += static_cast<char>(length >> (8 * i));
    for (int i = 0; i < 4; ++i) sealed += static_cast<char>(sum >> (8 * i));
    check(sealed + raw);
    return 0;
}
