/*
 * Checks a decoded picture's extents against the pixel limit and then the byte limit, and gives
 * the message that names the limit exceeded. Each check divides the limit by one extent instead of
 * multiplying the extents, so no product can overflow.
 */
#include "framework/graphics/checks/PictureLimits.h"

namespace {

// INT64_MIN has no positive counterpart, so it becomes INT64_MAX instead of overflowing.
Int64 Magnitude(Int64 value) { return value < 0 ? (value == INT64_MIN ? INT64_MAX : -value) : value; }

}  // namespace

TPictureLimit ExceededPictureLimit(Int64 width, Int64 height, Int64 rowBytes) {
    width = Magnitude(width);
    height = Magnitude(height);
    rowBytes = Magnitude(rowBytes);
    // For 4096 x 4096, 16777216 / 4096 = 4096 rows are allowed, so it passes; a width of 4097
    // allows only 4095. A zero extent skips its check, which avoids dividing by zero.
    if (width != 0 && height > MaxPicturePixels / width) return TPictureLimit::Pixels;
    if (rowBytes != 0 && height > MaxPictureBytes / rowBytes) return TPictureLimit::Bytes;
    return TPictureLimit::None;
}

String PictureLimitMessage(TPictureLimit limit) {
    switch (limit) {
    case TPictureLimit::Bytes: return L"The picture needs more than 64 MB of memory once decoded, the most a picture may take";
    case TPictureLimit::Frame: return L"The picture's frame is smaller than 1 mm on a side, the least a picture may have";
    case TPictureLimit::Scale:
        return L"The picture draws at more than 64 times the size of its frame, the most a picture may";
    default: return L"The picture has more than 16 megapixels, the most a picture may have";
    }
}
