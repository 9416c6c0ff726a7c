#pragma once

namespace qc::platform {

// The call that flushes a descriptor to the disk for WriteFileReplacing (::fsync unless
// replaced). Tests install their own to see which descriptors are flushed and when, and
// to make a flush fail; while one is installed the flushes happen whatever
// QCLIENT_NO_FSYNC says.
using FlushCall = int (*)(int fd);

// Installs `call` (nullptr restores ::fsync) and returns the one it replaces.
FlushCall SetFlushCall(FlushCall call);

}  // namespace qc::platform
