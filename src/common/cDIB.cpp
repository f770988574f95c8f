/*
 * Holds one bitmap in memory as bottom-up rows, a colour table and a drawing context whose
 * selected surface points straight into those rows, so drawing calls and direct byte access change
 * the same pixels. Loaders for files, resources, pictures, packed memory and the clipboard check
 * their input and then go through Create, which drops the old bitmap and builds the new one;
 * Destroy undoes that in reverse. Drawing and blitting do nothing while no bitmap exists. On the
 * way out, FileBytes builds a BMP file for Save, and image() builds the 32-bit picture used for
 * the clipboard and for display.
 */
#include "common/cDIB.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "common/NumberText.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

// The sizes of the BMP info header and file header as they lie in a file. They are written out
// because the fields are read and written one by one, never as whole structs whose padding could
// differ.
constexpr std::uint32_t kHeaderSize = 40;
constexpr std::uint32_t kFileHeaderSize = 14;

// The depths a bitmap can have. tableEntries shifts by the depth, so a value from a file has to
// pass here before it is relied on.
bool validBitCount(std::int32_t bpp) {
  return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// The bytes of a bitmap's pixels, or 0 when a row or the whole image would not fit the 32-bit
// sizes the header and every caller count in. Sizes come from files and frames, so this is
// checked before anything is allocated or read.
std::int64_t imageBytes(std::int32_t width, std::int32_t rows, std::int32_t bpp) {
  // Negative rows are refused too, so a caller with a top-down height must pass its absolute
  // value.
  if (width <= 0 || rows <= 0) return 0;
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  const std::int64_t stride = gdi::strideFor(width, bpp);
  if (stride <= 0 || stride > kLimit) return 0;
  // Both factors fit 31 bits, so the 64-bit product cannot overflow. 40000 x 40000 at 32 bits
  // gives a stride of 160000 and 6400000000 bytes, which is over the limit of 2147483647 and so
  // returns 0.
  const std::int64_t size = stride * rows;
  return size > kLimit ? 0 : size;
}

// Colour-table entries of a bitmap of that many bits per pixel: 2^bits up to 8 bits, else none.
std::uint32_t tableEntries(std::int32_t bpp) { return bpp <= 8 ? (1u << bpp) : 0u; }

// Low byte first whatever the machine's own order, as BMP files need: 0x1234 is appended as 34 12.
void put16(QByteArray& out, std::uint16_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The counterparts of put16 and put32. They read byte by byte, so the pointer needs no alignment,
// but the caller must know that the bytes are there.
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Needs 40 readable bytes at p and judges none of them. Width and height come out signed, so a
// top-down file's negative height reaches the caller as it is.
BitmapInfoHeader readHeader(const std::uint8_t* p) {
  BitmapInfoHeader h;
  h.biSize = get32(p);
  h.biWidth = static_cast<std::int32_t>(get32(p + 4));
  h.biHeight = static_cast<std::int32_t>(get32(p + 8));
  h.biPlanes = get16(p + 12);
  h.biBitCount = get16(p + 14);
  h.biCompression = get32(p + 16);
  h.biSizeImage = get32(p + 20);
  h.biXPelsPerMeter = static_cast<std::int32_t>(get32(p + 24));
  h.biYPelsPerMeter = static_cast<std::int32_t>(get32(p + 28));
  h.biClrUsed = get32(p + 32);
  h.biClrImportant = get32(p + 36);
  return h;
}

// Appends the fields in the order and widths that readHeader expects, 40 bytes in all; a change to
// one must be matched in the other.
void writeHeader(QByteArray& out, const BitmapInfoHeader& h) {
  put32(out, h.biSize);
  put32(out, static_cast<std::uint32_t>(h.biWidth));
  put32(out, static_cast<std::uint32_t>(h.biHeight));
  put16(out, h.biPlanes);
  put16(out, h.biBitCount);
  put32(out, h.biCompression);
  put32(out, h.biSizeImage);
  put32(out, static_cast<std::uint32_t>(h.biXPelsPerMeter));
  put32(out, static_cast<std::uint32_t>(h.biYPelsPerMeter));
  put32(out, h.biClrUsed);
  put32(out, h.biClrImportant);
}

// Drops the alpha of the Qt colour; the fourth byte of a table entry is stored as 0.
RgbQuad toQuad(QRgb c) {
  return RgbQuad{static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                 static_cast<std::uint8_t>(qRed(c)), 0};
}

}  // namespace

// Goes through Destroy rather than leaving it to the members' own order, since the font and the
// bitmap must leave the context before they are freed.
cDIB::~cDIB() { Destroy(); }

// A view, not a copy: it points into pixels_ and colorTable_ and is good only until the next
// Create or Destroy. The const_cast lets callers write through it even from a const object.
// Without a bitmap the view is a default one.
gdi::PixelSurface cDIB::surface() const {
  gdi::PixelSurface s;
  if (pixels_.empty()) return s;
  s.width = header_.biWidth;
  s.height = header_.biHeight;
  s.bitsPerPixel = header_.biBitCount;
  s.stride = BytesPerScanLine();
  s.bottomUp = true;
  s.bits = const_cast<std::uint8_t*>(pixels_.data());
  s.colorTable = colorTable_.empty() ? nullptr : const_cast<RgbQuad*>(colorTable_.data());
  s.colorCount = static_cast<std::int32_t>(colorTable_.size());
  return s;
}

// The old bitmap is gone even when the new size or depth is refused, so callers that want to keep
// it must check first. On success the pixels and the colour table are all zero.
bool cDIB::Create(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
  Destroy();
  if (!validBitCount(bitsPerPixel)) return false;
  const std::int64_t size = imageBytes(width, height, bitsPerPixel);
  if (size == 0) return false;
  try {
    pixels_.assign(static_cast<std::size_t>(size), 0);
    colorTable_.assign(tableEntries(bitsPerPixel), RgbQuad{});
  } catch (const std::bad_alloc&) {
    // The pixels may already have been allocated when the table fails, so Destroy brings the
    // object back to empty.
    Destroy();
    return false;
  }
  // The height is stored positive, which in a BMP header means bottom-up rows, matching surface().
  // Fields not set here keep what Destroy reset them to.
  header_.biSize = kHeaderSize;
  header_.biWidth = width;
  header_.biHeight = height;
  header_.biPlanes = 1;
  header_.biBitCount = static_cast<std::uint16_t>(bitsPerPixel);
  header_.biSizeImage = static_cast<std::uint32_t>(size);
  dc_ = std::make_unique<gdi::DeviceContext>();
  // surface() reads the header and the vectors, so they must be complete by now. From here on
  // neither vector may be resized, as the context holds pointers into them. What was selected
  // before is kept for Destroy to put back.
  previousBitmap_ = dc_->SelectBitmap(surface());
  // Text drawn later touches only the pixels of its glyphs.
  dc_->SetBkMode(gdi::TRANSPARENT);
  return true;
}

// Works from the last thing selected back to the first: font, bitmap, context, then memory. It may
// be called on an empty or half-built object, and a second call finds nothing left to undo.
void cDIB::Destroy() {
  if (previousFont_) {
    if (dc_) dc_->SelectFont(previousFont_);
    ownFont_.reset();
    previousFont_.reset();
  }
  if (dc_) {
    // The context must let go of the surface while the pixels it points to still exist.
    if (!pixels_.empty()) dc_->SelectBitmap(previousBitmap_);
    dc_.reset();
  }
  pixels_.clear();
  // clear() alone keeps the capacity, and a frame can be many megabytes.
  pixels_.shrink_to_fit();
  colorTable_.clear();
  previousBitmap_ = {};
  header_ = {};
}

// The first byte belongs to the bottom row. The pointer dies with the next Create or Destroy.
std::uint8_t* cDIB::lpBits() const {
  return pixels_.empty() ? nullptr : const_cast<std::uint8_t*>(pixels_.data());
}

std::int32_t cDIB::BytesPerScanLine() const {
  // Create admits only sizes whose rows fit.
  return static_cast<std::int32_t>(gdi::strideFor(header_.biWidth, header_.biBitCount));
}

QByteArray cDIB::FileBytes() const {
  if (pixels_.empty()) return QByteArray();
  const std::uint32_t colours = tableEntries(header_.biBitCount);
  // Where the pixels start. With 8 bits per pixel this is 14 + 40 + 4 * 256 = 1078; with 24 bits
  // there is no table and it is 54.
  const std::uint32_t offBits = kFileHeaderSize + kHeaderSize + 4 * colours;
  QByteArray file;
  file.reserve(static_cast<qsizetype>(offBits + header_.biSizeImage));
  file.append("BM", 2);
  put32(file, offBits + header_.biSizeImage);
  put16(file, 0);
  put16(file, 0);
  put32(file, offBits);
  writeHeader(file, header_);
  // Always the full 2^bits entries: Create leaves biClrUsed at its reset value, and parseBmp takes
  // a count of 0 to mean a full table.
  std::vector<RgbQuad> table(colours);
  GetPalette(table);
  for (const RgbQuad& q : table) {
    file.append(static_cast<char>(q.rgbBlue));
    file.append(static_cast<char>(q.rgbGreen));
    file.append(static_cast<char>(q.rgbRed));
    file.append(static_cast<char>(q.rgbReserved));
  }
  // The rows go out as they lie in memory, since the file's bottom-up order and stride are the
  // ones used here.
  file.append(reinterpret_cast<const char*>(pixels_.data()), static_cast<qsizetype>(pixels_.size()));
  return file;
}

bool cDIB::Save(const QString& fileName) const {
  const QByteArray file = FileBytes();
  // Without a bitmap nothing is written, so a file already under that name stays as it is.
  if (file.isEmpty()) return false;
  // Written to a temporary file and renamed: the external tools never find half a bitmap.
  return writeFileAtomically(fileName, file, nullptr, Durability::Scratch);
}

std::int32_t cDIB::Stretch(gdi::DeviceContext* destination, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t height, std::int32_t srcX,
                           std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight,
                           std::uint32_t rop, int stretchMode) const {
  if (!dc_ || !destination) return 0;
  // A source width or height of 0 stands for the bitmap's whole width or height.
  if (srcWidth == 0) srcWidth = Width();
  if (srcHeight == 0) srcHeight = Height();
  const int previousMode = destination->SetStretchBltMode(stretchMode);
  const std::int32_t result = gdi::StretchBlt(*destination, x, y, width, height, *dc_, srcX, srcY,
                                              srcWidth, srcHeight, rop);
  // The destination belongs to the caller, so its mode is put back after the copy. A previous mode
  // of 0 is taken as nothing to restore.
  if (previousMode != 0) destination->SetStretchBltMode(previousMode);
  return result;
}

std::int32_t cDIB::Paint(gdi::DeviceContext* destination, std::int32_t x, std::int32_t y,
                         std::uint32_t rop, int stretchMode) const {
  // Source and target sizes are the same, so the copy is not scaled.
  return Stretch(destination, x, y, Width(), Height(), 0, 0, Width(), Height(), rop, stretchMode);
}

std::int32_t cDIB::LoadBlt(const gdi::DeviceContext* source, std::int32_t srcX, std::int32_t srcY,
                           std::int32_t width, std::int32_t height) {
  if (!dc_ || !source) return 0;
  // The one width and height serve both sides, so the source is copied unscaled to the top left
  // corner; 0 means this bitmap's own size.
  if (width == 0) width = Width();
  if (height == 0) height = Height();
  return gdi::StretchBlt(*dc_, 0, 0, width, height, *source, srcX, srcY, width, height, gdi::SRCCOPY);
}

void cDIB::Cls(OleColor color) {
  if (!dc_) return;
  // The mask keeps the three colour bytes and drops the top one.
  dc_->FillRect({0, 0, Width(), Height()}, color & 0x00FFFFFFu);
}

// Zeroes the stored bytes without going through the context. In a bitmap with a colour table that
// selects entry 0, whatever colour it holds.
void cDIB::Reset() { std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0}); }

void cDIB::SetColorInPalette16(OleColor color, std::int16_t index) {
  if (pixels_.empty() || index < 0 || index > 15) return;
  RgbQuad table[16] = {};
  // The table is read, changed in one entry and written back, so the other entries keep their
  // colours. In a 256-colour bitmap only the first 16 entries take part; in a 2-colour one an
  // index above 1 changes nothing.
  GetPalette(table);
  std::uint8_t r = 0, g = 0, b = 0;
  ColorToRGB(color, r, g, b);
  table[index].rgbRed = r;
  table[index].rgbGreen = g;
  table[index].rgbBlue = b;
  SetPalette(table);
}

void cDIB::SetPalette(std::span<const RgbQuad> palette) {
  if (pixels_.empty()) return;
  // The shorter of the two tables decides: surplus colours are ignored, and entries not supplied
  // stay as they were. Copying in place keeps the context's pointer to the table valid. From 16
  // bits up the table is empty and nothing happens.
  const std::size_t n = std::min(palette.size(), colorTable_.size());
  std::copy_n(palette.begin(), n, colorTable_.begin());
}

void cDIB::GetPalette(std::span<RgbQuad> palette) const {
  if (pixels_.empty()) return;
  // Elements of the caller's span beyond the bitmap's table are left untouched, so the caller
  // should fill them beforehand.
  const std::size_t n = std::min(palette.size(), colorTable_.size());
  std::copy_n(colorTable_.begin(), n, palette.begin());
}

void cDIB::GetBestFitInfo(std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t dstWidth,
                          std::int32_t dstHeight, std::int32_t& left, std::int32_t& top,
                          std::int32_t& width, std::int32_t& height, bool forceScale) {
  // A picture that already fits keeps its size and is only centred, unless forceScale asks for it
  // to be enlarged.
  if (srcWidth <= dstWidth && srcHeight <= dstHeight && !forceScale) {
    width = srcWidth;
    height = srcHeight;
  } else if (srcWidth <= 0 || srcHeight <= 0) {
    // Nothing to scale: an empty picture stays empty.
    width = 0;
    height = 0;
  } else {
    const float rw = static_cast<float>(dstWidth) / static_cast<float>(srcWidth);
    const float rh = static_cast<float>(dstHeight) / static_cast<float>(srcHeight);
    // The smaller ratio wins, so the picture fits both ways. For 1920 x 1080 into 640 x 640 the
    // ratios are about 0.333 and 0.593, giving 640 x 360 at left 0, top 140.
    if (rw < rh) {
      width = dstWidth;
      height = clampToInt32(roundHalfEven(static_cast<float>(srcHeight) * rw));
    } else {
      height = dstHeight;
      width = clampToInt32(roundHalfEven(static_cast<float>(srcWidth) * rh));
    }
  }
  // Integer division: when the spare space is odd, the extra pixel falls on the right or at the
  // bottom.
  left = (dstWidth - width) / 2;
  top = (dstHeight - height) / 2;
}

// Takes a 40-byte info header with the pixel rows directly behind it. Depths below 16 are refused
// because they would need a colour table, which is not read here.
bool cDIB::CreateFromPackedDIBPointer(const void* packed, std::size_t byteCount) {
  if (!packed || byteCount < kHeaderSize) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(packed);
  const BitmapInfoHeader h = readHeader(bytes);
  // Checked before Create, which drops the old bitmap first: a refusal keeps it.
  if (h.biBitCount < 16 || !validBitCount(h.biBitCount)) return false;
  const std::int64_t needed = imageBytes(h.biWidth, h.biHeight, h.biBitCount);
  // The subtraction cannot wrap, since byteCount was found to be at least 40. A 100 x 100 bitmap
  // of 32 bits needs 40000 bytes, so byteCount must be 40040 or more. A negative height has
  // already made needed 0.
  if (needed == 0 || static_cast<std::uint64_t>(needed) > byteCount - kHeaderSize) return false;
  if (!Create(h.biWidth, h.biHeight, h.biBitCount)) return false;
  if (Size() < 1) return false;
  // The rows are taken over in the order given. The source must not lie in this bitmap's own
  // pixels, because Create has just released them.
  std::memcpy(pixels_.data(), bytes + kHeaderSize, static_cast<std::size_t>(Size()));
  return true;
}

OleColor cDIB::TextColor() const { return dc_ ? dc_->GetTextColor() : 0; }

void cDIB::setTextColor(OleColor color) {
  if (!dc_) return;
  const OleColor translated = TranslateColor(color);
  // A colour that cannot be translated leaves the current text colour in force.
  if (translated == kInvalidColor) return;
  dc_->SetTextColor(translated);
}

void cDIB::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    std::int32_t penWidth, OleColor color) {
  if (dc_) dc_->DrawLine(x1, y1, x2, y2, penWidth, color & 0x00FFFFFFu);
}

void cDIB::DrawRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    std::int32_t penWidth, OleColor color) {
  if (dc_) dc_->DrawRectangle({left, top, right, bottom}, penWidth, color & 0x00FFFFFFu);
}

void cDIB::DrawEllipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       std::int32_t penWidth, OleColor color) {
  if (dc_) dc_->DrawEllipse({left, top, right, bottom}, penWidth, color & 0x00FFFFFFu);
}

void cDIB::FontToLogFont(const FontDescription& font, const gdi::DeviceContext* dc,
                         gdi::LogFont& logFont) {
  const QByteArray face = encodeWindows1252(font.Name);
  // One byte is held back for the terminating NUL, so a longer name is cut. The count is in
  // encoded Windows-1252 bytes.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(face.size()),
                                              logFont.lfFaceName.size() - 1);
  std::fill(logFont.lfFaceName.begin(), logFont.lfFaceName.end(), '\0');
  std::copy_n(face.constData(), n, logFont.lfFaceName.begin());
  const std::int32_t points = clampToInt32(roundHalfEven(font.Size));
  // A negative height asks for that character height rather than the line height. The points are
  // rounded first: 8.5 becomes 8, and at 96 pixels per inch 8 * 96 / 72 rounds to 11, stored as
  // -11.
  logFont.lfHeight = -gdi::MulDiv(points, dc ? dc->logPixelsY() : gdi::kLogPixels, 72);
  logFont.lfWeight = font.Bold ? 700 : 400;
  logFont.lfItalic = font.Italic ? 1 : 0;
  logFont.lfUnderline = font.Underline ? 1 : 0;
  logFont.lfStrikeOut = font.Strikethrough ? 1 : 0;
  logFont.lfCharSet = static_cast<std::uint8_t>(font.Charset);
}

void cDIB::SetFont(const FontDescription& font) {
  if (!dc_) return;
  // The context's original font goes back before a new one is selected. Otherwise previousFont_
  // would come to hold the font made by the last call, and that font would be released while still
  // selected.
  if (previousFont_) {
    dc_->SelectFont(previousFont_);
    ownFont_.reset();
    previousFont_.reset();
  }
  gdi::LogFont lf;
  FontToLogFont(font, dc_.get(), lf);
  ownFont_ = gdi::CreateFontIndirect(lf);
  previousFont_ = dc_->SelectFont(ownFont_);
}

void cDIB::DrawFrame(const gdi::Rect& rect, std::int32_t width, OleColor color) {
  if (!dc_) return;
  const OleColor brush = TranslateColor(color);
  if (brush == kInvalidColor) return;
  gdi::Rect ring = rect;
  // Each pass draws a frame one pixel further out, so the area inside rect is left alone. For 10,
  // 10, 20, 20 and a width of 2 the frames are 9, 9, 21, 21 and 8, 8, 22, 22. A width of 0 or less
  // draws nothing.
  for (std::int32_t k = 1; k <= width; ++k) {
    ring = {ring.left - 1, ring.top - 1, ring.right + 1, ring.bottom + 1};
    dc_->FrameRect(ring, brush);
  }
}

void cDIB::DrawOutlinedText(QStringView text, const gdi::Rect& rect, std::int32_t hAlign,
                            std::int32_t vAlign, bool wordBreak, std::int32_t outlineWidth,
                            OleColor outlineColor) {
  if (!dc_) return;
  unsigned format = wordBreak ? gdi::DT_WORDBREAK : 0u;
  if (hAlign == 1) format |= gdi::DT_CENTER;
  else if (hAlign == 2) format |= gdi::DT_RIGHT;

  gdi::Rect measured = rect;
  // DT_CALCRECT draws nothing; it changes measured to the space the text needs.
  dc_->DrawText(text, measured, format | gdi::DT_CALCRECT);
  gdi::Rect box = rect;
  // Vertical alignment applies only when the text leaves room below it. Text that fills or exceeds
  // the height uses rect unchanged.
  if (measured.bottom < rect.bottom) {
    box.left = measured.left;
    // Measuring can pull the right edge in to the text, so the full right edge is used again to
    // give centred and right-aligned text its room.
    box.right = rect.right;
    if (vAlign == 1) {
      // With rect from 0 to 100 and text from 0 to 40, down is 30 and the box runs from 30 to 70.
      const std::int32_t down = (rect.bottom - measured.bottom) / 2;
      box.top = measured.top + down;
      box.bottom = measured.bottom + down;
    } else if (vAlign == 2) {
      box.top = rect.bottom - measured.height();
      box.bottom = rect.bottom;
    } else {
      box.top = rect.top;
      box.bottom = rect.bottom;
    }
  }
  // The outline is drawn first, in its own colour, and the text goes over it in the colour set
  // before. The other order would cover the letters. If outlineColor cannot be translated, the
  // outline takes the text colour.
  const gdi::ColorRef kept = dc_->GetTextColor();
  setTextColor(outlineColor);
  dc_->DrawTextSpread(text, box, format, outlineWidth);
  dc_->SetTextColor(kept);
  dc_->DrawText(text, box, format);
}

// ---- Members built on Qt in place of the clipboard, resources and picture objects ----

bool cDIB::createFromImage(const QImage& picture, bool force32Bit) {
  // Refused before Create is reached, so the present bitmap survives an empty picture.
  if (picture.isNull()) return false;
  const bool indexed = picture.format() == QImage::Format_Mono ||
                       picture.format() == QImage::Format_MonoLSB ||
                       picture.format() == QImage::Format_Indexed8;
  // Indexed pictures keep their pixel numbers and colour table instead of being turned into plain
  // colours.
  if (indexed && !force32Bit) {
    const std::int32_t bpp = picture.depth() == 1 ? 1 : 8;
    if (!Create(picture.width(), picture.height(), bpp)) return false;
    const QList<QRgb> table = picture.colorTable();
    // The picture's table may be shorter than the 2 or 256 entries here; the rest stay black from
    // Create.
    for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), colorTable_.size()); ++i) {
      colorTable_[i] = toQuad(table[i]);
    }
    const gdi::PixelSurface s = surface();
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) s.setPixel(x, y, static_cast<std::uint32_t>(picture.pixelIndex(x, y)));
    }
    return true;
  }
  // Only depths of 16 and 24 are kept; anything else, 8-bit grey included, becomes 32 bits.
  std::int32_t bpp = 32;
  if (!force32Bit && picture.depth() == 24) bpp = 24;
  else if (!force32Bit && picture.depth() == 16) bpp = 16;
  if (!Create(picture.width(), picture.height(), bpp)) return false;
  // One common source layout lets a single loop serve the three depths; pixelValueFor packs each
  // colour for the bitmap's own depth.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const gdi::PixelSurface s = surface();
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      s.setPixel(x, y, s.pixelValueFor(gdi::RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x]))));
    }
  }
  return true;
}

namespace {

// Uncompressed BMP files (what Save writes, at any bit count) keep their exact bit count and
// colour table; every other picture goes through Qt's image reader.
struct BmpLayout {
  // As read from the file, so the height is still negative for a top-down image.
  BitmapInfoHeader header;
  std::uint32_t tableOffset = 0;
  std::uint32_t tableEntries = 0;
  std::uint32_t pixelOffset = 0;
  bool topDown = false;
};

bool parseBmp(const QByteArray& bytes, BmpLayout& out) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  const std::uint64_t size = static_cast<std::uint64_t>(bytes.size());
  // The length is tested first, so that the signature and both headers can be read. After a false
  // result, out may be partly filled.
  if (size < kFileHeaderSize + kHeaderSize || p[0] != 'B' || p[1] != 'M') return false;
  out.pixelOffset = get32(p + 10);
  out.header = readHeader(p + kFileHeaderSize);
  const BitmapInfoHeader& h = out.header;
  if (h.biSize < kHeaderSize || h.biPlanes != 1 || h.biCompression != 0 ||
      !validBitCount(h.biBitCount) || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == std::numeric_limits<std::int32_t>::min()) {
    return false;
  }
  out.topDown = h.biHeight < 0;
  const std::int32_t rows = out.topDown ? -h.biHeight : h.biHeight;
  out.tableOffset = kFileHeaderSize + h.biSize;
  // The file's own count is used when it is not 0, but never more than the depth allows, since the
  // caller writes that many entries into colorTable_. At 8 bits, 0 gives 256, 16 gives 16 and 1000
  // gives 256.
  out.tableEntries = h.biBitCount <= 8 ? std::min<std::uint32_t>(h.biClrUsed ? h.biClrUsed : tableEntries(h.biBitCount), tableEntries(h.biBitCount)) : 0;
  // The memory needed is worked out from width, rows and depth, not from the size the header
  // states, and the pixels must end within the file.
  const std::int64_t pixelBytes = imageBytes(h.biWidth, rows, h.biBitCount);
  return pixelBytes > 0 && static_cast<std::uint64_t>(out.tableOffset) + 4ull * out.tableEntries <= size &&
         static_cast<std::uint64_t>(out.pixelOffset) + static_cast<std::uint64_t>(pixelBytes) <= size;
}

}  // namespace

std::int32_t cDIB::CreateFromBitmapFile(const QString& fileName) {
  const QFileInfo info(fileName);
  // A missing or empty file leaves the present bitmap alone; any failure after this point leaves
  // the object empty.
  if (!info.exists() || info.size() == 0) return 0;
  Destroy();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.readAll();
  BmpLayout bmp;
  if (parseBmp(bytes, bmp)) {
    const std::int32_t rows = bmp.topDown ? -bmp.header.biHeight : bmp.header.biHeight;
    if (!Create(bmp.header.biWidth, rows, bmp.header.biBitCount)) return 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    for (std::uint32_t i = 0; i < bmp.tableEntries; ++i) {
      const std::uint8_t* q = p + bmp.tableOffset + 4 * i;
      colorTable_[i] = RgbQuad{q[0], q[1], q[2], q[3]};
    }
    // The file's rows have the same stride, as it follows from width and depth alone, so whole
    // rows can be copied.
    const std::int32_t stride = BytesPerScanLine();
    for (std::int32_t r = 0; r < rows; ++r) {
      // Stored rows are bottom-up here; a top-down file's first row is the top one.
      const std::int32_t target = bmp.topDown ? rows - 1 - r : r;
      std::memcpy(pixels_.data() + static_cast<std::size_t>(target) * stride,
                  p + bmp.pixelOffset + static_cast<std::size_t>(r) * stride, static_cast<std::size_t>(stride));
    }
    return BPP();
  }
  QImage picture;
  // Qt recognises the format from the content, so the file's extension plays no part.
  if (!picture.loadFromData(bytes) || !createFromImage(picture, false)) {
    Destroy();
    return 0;
  }
  return BPP();
}

std::int32_t cDIB::CreateFromResourceBitmap(const QString& moduleName, const QString& resourceName) {
  // Resources are compiled into the one program, so the module name only serves as a prefix
  // when one is given: ":/<module>/<name>", else ":/<name>"; ".bmp" may be left off.
  Destroy();
  QString base = resourceName.startsWith(QLatin1String(":/")) ? resourceName : QStringLiteral(":/") + resourceName;
  if (!moduleName.isEmpty() && !resourceName.startsWith(QLatin1String(":/"))) {
    base = QStringLiteral(":/") + QFileInfo(moduleName).completeBaseName() + u'/' + resourceName;
  }
  // The exact name is tried first. Module "skin.dll" and name "logo" give ":/skin/logo", then
  // ":/skin/logo.bmp". The first one that exists decides the result, even if it fails to load.
  for (const QString& path : {base, base + QStringLiteral(".bmp")}) {
    if (QFileInfo(path).isFile()) return CreateFromBitmapFile(path);
  }
  return 0;
}

std::int32_t cDIB::CreateFromStdPicture(const QImage& picture, bool force32Bit) {
  if (picture.isNull()) return 0;
  if (!createFromImage(picture, force32Bit)) return 0;
  // Like the other loaders that return a number, success is the new bitmap's bits per pixel and
  // failure is 0.
  return BPP();
}

std::int32_t cDIB::CreateFromClipboard() {
  // Qt's clipboard needs a GUI application object. With none, or with a console one, the cast
  // gives null and the call ends here.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  const QImage picture = QGuiApplication::clipboard()->image();
  if (picture.isNull()) return 0;
  if (!createFromImage(picture, false)) return 0;
  return BPP();
}

bool cDIB::CopyToClipboard() const {
  if (pixels_.empty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  // image() builds a separate 32-bit picture, so later drawing here does not change what the
  // clipboard holds.
  QGuiApplication::clipboard()->setImage(image());
  return true;
}

std::int32_t cDIB::CloneTo(cDIB& target) const {
  msgBox(QStringLiteral("not ready"), QString());
  // Copying onto itself must stop here, because Create would drop the very pixels about to be
  // copied.
  if (pixels_.empty() || &target == this) return target.BPP();
  if (target.Create(Width(), Height(), BPP())) {
    std::memcpy(target.pixels_.data(), pixels_.data(), pixels_.size());
  }
  return target.BPP();
}

QImage cDIB::image() const {
  if (pixels_.empty()) return {};
  QImage out(Width(), Height(), QImage::Format_RGB32);
  const gdi::PixelSurface s = surface();
  std::vector<QRgb> lookup;
  if (s.isPalette()) {
    // The table is converted once up front, so each pixel costs only a lookup.
    for (const RgbQuad& q : colorTable_) lookup.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
  }
  // A loop for the bitmap's depth: the window shows the preview's whole frame this way.
  gdi::withDepth(s.bitsPerPixel, [&](auto bits) {
    for (int y = 0; y < Height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      const std::uint8_t* row = s.row(y);
      for (int x = 0; x < Width(); ++x) {
        // The depth is a compile-time constant here, so each depth gets its own loop and the
        // branches below are not tested per pixel.
        const std::uint32_t v = gdi::pixelInRow<bits()>(row, x);
        if constexpr (bits() <= 8) {
          // A pixel number beyond the table is shown as black instead of reading past its end.
          line[x] = v < lookup.size() ? lookup[v] : qRgb(0, 0, 0);
        } else if constexpr (bits() >= 24) {
          line[x] = 0xFF000000u | v;  // v is 0xRRGGBB, as qRgb packs red, green and blue
        } else {
          // What remains is 16 bits, whose packed value has to be unpacked into full colour bytes.
          const gdi::ColorRef c = s.colorOf(v);
          line[x] = qRgb(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
        }
      }
    }
  });
  return out;
}

}  // namespace kestrava
