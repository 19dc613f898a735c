// The scans of a JPEG picture from outside, counted before it is decoded. Each scan of a
// progressive picture is a pass over all its blocks, however few bytes it takes, so their number
// (not the file's size) says how long a decode would take; counting them first lets the reader
// refuse such a picture before it spends that time.
#pragma once

#include <span>

#include "framework/rtl/System.h"

// The start-of-scan markers from the file's start to its end-of-image marker (or the end of the
// bytes): marker segments are skipped by their lengths, and a scan's coded data up to the marker
// that ends it (its escaped 0xFF bytes and restart markers stay inside). The walk stops, with the
// scans found so far, where the bytes are no marker; the decoder refuses such data itself.
int CountJpegScans(std::span<const Byte> bytes);
