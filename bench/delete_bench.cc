// What deleting an option costs on a large menu: "D" on the middle record of
// a file of 32,767 records (10.7 MB), timed beside the least any such delete
// can cost, copy_file_range of the same bytes plus fsync, in the same run and
// the same directory. A record-by-record copy through the record file
// services, plus fsync, is timed as well for reference.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/delete_current_option.h"
#include "editor/editor_state.h"
#include "editor/menu_file.h"
#include "menu_data/menu_option.h"
#include "services/failure/io_error.h"
#include "services/record_files/record_file.h"
#include "support/console_testing.h"

namespace {

constexpr int32_t kRecords = 32767;
constexpr int32_t kMiddle = kRecords / 2;
constexpr off_t kRecordBytes = kMenuOptionSize;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Copies `length` bytes at `offset` of `input` to the end of what `output`
// has received so far.
void KernelCopy(int input, off_t offset, int output, off_t& output_offset, off_t length) {
  while (length > 0) {
    const ssize_t moved =
        copy_file_range(input, &offset, output, &output_offset, static_cast<size_t>(length), 0);
    if (moved <= 0) std::abort();
    length -= moved;
  }
}

// The fastest way to the new set: the two runs around the middle record,
// copied by the kernel into a new file, flushed to the disk.
void CopyFileRangeAndFsync(const char* source) {
  const int input = open(source, O_RDONLY);
  const int output = open("copy.", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  off_t output_offset = 0;
  KernelCopy(input, 0, output, output_offset, kMiddle * kRecordBytes);
  KernelCopy(input, (kMiddle + 1) * kRecordBytes, output, output_offset,
             (kRecords - kMiddle - 1) * kRecordBytes);
  if (fsync(output) != 0) std::abort();
  close(output);
  close(input);
}

// One record at a time through the record file services, as a plain copy
// loop moves them, then flushed.
void RecordByRecordAndFsync(const char* source) {
  RecordFile from;
  RecordFile to;
  AssignFileName(from, source);
  AssignFileName(to, "loop.");
  const int made = open("loop.", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (made < 0) std::abort();
  close(made);
  OpenRecordFile(from, kMenuOptionSize);
  OpenRecordFile(to, kMenuOptionSize);
  std::array<uint8_t, kMenuOptionSize> record;
  for (int32_t n = 0; n < kRecords; ++n) {
    ReadRecord(from, record);
    if (n != kMiddle) WriteRecord(to, record);
  }
  if (PendingIoError() != 0 || fsync(to.descriptor) != 0) std::abort();
  CloseRecordFile(from);
  CloseRecordFile(to);
}

// A directory of its own as the current directory, where the menu lies, with
// the original menu file kept aside to start each deletion from.
class DeleteFixture {
 public:
  DeleteFixture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "swledit-bench-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    const int output = open("ORIGINAL.SWL", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    std::array<uint8_t, kMenuOptionSize> bytes;
    for (int32_t n = 0; n < kRecords; ++n) {
      MenuOption option;
      option.X = static_cast<int16_t>(n);
      option.OptionText.Assign("Read the message bases " + std::to_string(n));
      option.CmdKey.Assign("M" + std::to_string(n % 10));
      EncodeMenuOption(option, bytes);
      if (write(output, bytes.data(), bytes.size()) != kMenuOptionSize) std::abort();
    }
    fsync(output);
    close(output);
    FileName.Assign("BENCH.SWL");
    AssignFileName(MenuFile, "BENCH.SWL");
  }
  ~DeleteFixture() {
    CloseRecordFile(MenuFile);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  // BENCH.SWL as the original, on the disk, open with the middle record as
  // the current option, as the command loop leaves it before "D".
  void Restore() {
    CloseRecordFile(MenuFile);
    TakeIoError();
    const int input = open("ORIGINAL.SWL", O_RDONLY);
    const int output = open("BENCH.SWL", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    off_t output_offset = 0;
    KernelCopy(input, 0, output, output_offset, kRecords * kRecordBytes);
    fsync(output);
    close(output);
    close(input);
    OpenRecordFile(MenuFile, kMenuOptionSize);
    SeekRecord(MenuFile, kMiddle);
    ReadMenuOption(MenuFile, CurrentOption);
    SeekRecord(MenuFile, kMiddle);
    if (PendingIoError() != 0) std::abort();
  }

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

// Each iteration times the delete (the reported time) and, right after it,
// the two copies of the same bytes, so that all three see the same disk and
// cache conditions; their means and the ratios come as counters.
void BM_DeleteMiddleOf32767Records(benchmark::State& state) {
  DeleteFixture fixture;
  OpenTestConsole(80, 25, "");
  double copy_seconds = 0;
  double loop_seconds = 0;
  double delete_seconds = 0;
  for (auto _ : state) {
    fixture.Restore();
    Clock::time_point start = Clock::now();
    DeleteCurrentOption();
    const double this_delete = SecondsSince(start);
    state.SetIterationTime(this_delete);
    delete_seconds += this_delete;
    // Both copies start from no file, as the delete does, so that none of
    // them pays for emptying an older one.
    unlink("copy.");
    unlink("loop.");
    start = Clock::now();
    CopyFileRangeAndFsync("ORIGINAL.SWL");
    copy_seconds += SecondsSince(start);
    start = Clock::now();
    RecordByRecordAndFsync("ORIGINAL.SWL");
    loop_seconds += SecondsSince(start);
  }
  if (RecordCount(MenuFile) != kRecords - 1) state.SkipWithError("the delete did not delete");
  const double iterations = static_cast<double>(state.iterations());
  state.counters["copy_file_range_fsync_ms"] = copy_seconds / iterations * 1e3;
  state.counters["record_loop_fsync_ms"] = loop_seconds / iterations * 1e3;
  state.counters["delete_over_copy"] = delete_seconds / copy_seconds;
  state.counters["loop_over_copy"] = loop_seconds / copy_seconds;
}
BENCHMARK(BM_DeleteMiddleOf32767Records)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
