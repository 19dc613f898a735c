// How large a picture read from a file may be once decoded. The program is a 32-bit process:
// a picture that decodes into hundreds of megabytes fails somewhere deep in the system's code,
// or takes the process down, instead of being refused with a message.
#pragma once

#include "framework/rtl/System.h"

constexpr Int64 MaxPicturePixels = Int64{16} << 20;  // 16 megapixels (4096 x 4096)
constexpr Int64 MaxPictureBytes = Int64{64} << 20;   // 64 MB decoded

// A drawing (a metafile) is played, not decoded: what it costs follows from how far its frame,
// the area it draws in, is blown up. Its frame is at least 1 mm (100 units of 0.01 mm) on a side,
// and it draws no more than this many times the frame's size, in the device's pixels.
constexpr Int64 MinPictureFrame = 100;
constexpr Int64 MaxDrawingScale = 64;

enum class TPictureLimit { None, Pixels, Bytes, Frame, Scale };

// The limit a picture of width x height pixels, rowBytes bytes to a decoded row, exceeds
// (None for one within both). Extents are taken as their magnitudes; nothing overflows.
TPictureLimit ExceededPictureLimit(Int64 width, Int64 height, Int64 rowBytes);

// The message that tells the user which limit a picture exceeds.
String PictureLimitMessage(TPictureLimit limit);
