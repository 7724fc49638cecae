/*
 * Carries frames over a pipe as a fixed head followed by three runs of bytes whose lengths the
 * head gives. SendFrames and TakeFrame must go through the outputs in the same order, since
 * nothing in the stream marks where one ends. A head with a status other than kDrawn has zero
 * sizes, and its sender writes no further frame after it.
 */
#include "tools/frame_worker_records.h"

#include <new>

#include "tools/frame_times.h"
#include "tools/frame_workers.h"

namespace {

struct FrameRecord {
  uint32_t status;
  uint32_t sizes[3];  // in the order of kFrameOutputs
};
constexpr uint32_t kDrawn = 1;
constexpr uint32_t kPngNotEncoded = 2;
constexpr uint32_t kOutOfMemory = 3;
constexpr uint32_t kNotTheToolsLogo = 4;

}  // namespace

void SendFrames(const FramesArgs& args, uint64_t count, uint64_t first, uint64_t stride, PipeWrite write, void* end) {
  static FrameBytes bytes;
  // With first 1, stride 3 and count 8 this sends frames 1, 4 and 7.
  for (uint64_t index = first; index < count; index += stride) {
    FrameRecord record = {kDrawn, {0, 0, 0}};
    try {
      if (!RenderFrameBytes(args, FrameTimeAt(args.times, index), &bytes)) record.status = kPngNotEncoded;
    } catch (const std::bad_alloc&) {
      record.status = kOutOfMemory;
    }
    // Otherwise the sizes stay 0, so the bytes of a half-finished frame are not sent.
    if (record.status == kDrawn) {
      for (int i = 0; i < 3; ++i) record.sizes[i] = static_cast<uint32_t>(bytes.output[i].size());
    }
    int sent = write(end, &record, sizeof record);
    for (int i = 0; sent == kPipeWhole && i < 3; ++i) sent = write(end, bytes.output[i].data(), record.sizes[i]);
    if (sent != kPipeWhole || record.status != kDrawn) return;
  }
}

void SendLogoRefusal(PipeWrite write, void* end) {
  const FrameRecord record = {kNotTheToolsLogo, {0, 0, 0}};
  write(end, &record, sizeof record);
}

int TakeFrame(PipeRead read, void* end, FrameBytes* bytes, std::string* error) {
  // Still empty when the pipe ends, which tells that case from a failure the worker reported, as
  // both return kFrameLost.
  error->clear();
  FrameRecord record;
  int got = read(end, &record, sizeof record);
  if (got == kPipeWhole) {
    switch (record.status) {
      case kDrawn:
        break;
      case kPngNotEncoded:
        return kFramePngNotEncoded;
      case kOutOfMemory:
        *error = "ran out of memory";
        return kFrameLost;
      case kNotTheToolsLogo:
        *error = "read a logo other than the tool's (was the file changed?)";
        return kFrameLost;
      default:
        *error = "sent what is no frame";
        return kFrameLost;
    }
    for (int i = 0; got == kPipeWhole && i < 3; ++i) {
      bytes->output[i].resize(record.sizes[i]);
      got = read(end, bytes->output[i].data(), record.sizes[i]);
    }
  }
  if (got == kPipeWhole) return kFrameDrawn;
  return got == kPipeStopped ? kFrameWaitStopped : kFrameLost;
}
