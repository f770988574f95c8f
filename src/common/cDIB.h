#pragma once

#include <QImage>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/ColorRoutines.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/FontDescription.h"
#include "platform/gdi/GdiTypes.h"

namespace kestrava {

using gdi::RgbQuad;

// The 40-byte header of a device-independent bitmap, as BMP files carry it.
struct BitmapInfoHeader {
  std::uint32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;  // positive: rows are stored bottom-up
  std::uint16_t biPlanes = 0;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};

// The program's device-independent bitmap: pixels it owns (in the DIB layout: rows bottom-up,
// padded to four bytes, palette pixels packed, the leftmost in the high bits), its colour table,
// and a memory device context selected onto them with a font of its own, a text colour and a
// transparent background. SubDib (the four-bit subtitle bitmap) and FrameDib (the video frame)
// are instances. It writes the BMP files the external tools read.
class cDIB {
 public:
  cDIB() = default;
  ~cDIB();
  cDIB(const cDIB&) = delete;
  cDIB& operator=(const cDIB&) = delete;

  // A new bitmap of 1, 4, 8, 16, 24 or 32 bits per pixel, all pixels 0 and, for 8 bits or
  // fewer, an all-black colour table of 2^bits entries. Any other size or bit count leaves no
  // bitmap. True when the bitmap exists.
  bool Create(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
  // Releases the bitmap, its device context and the own font. Safe without a bitmap.
  void Destroy();

  // The bitmap as the bytes of a BMP file with its colour table; empty when there is none.
  QByteArray FileBytes() const;
  // Writes the bitmap as a BMP file: file header, the 40-byte header, the colour table
  // (8 bits or fewer) and the rows as held. The file appears only complete: a failed save
  // leaves no file (or the old one untouched) and returns false, as does a save without a bitmap.
  bool Save(const QString& fileName) const;

  // Copies onto another device context at (x, y), the source rectangle stretched to the
  // destination size (nearest pixel). The destination's stretch mode is set for the copy and
  // put back after it. A source width or height of 0 means the whole bitmap. 0 without a bitmap.
  std::int32_t Stretch(gdi::DeviceContext* destination, std::int32_t x, std::int32_t y,
                       std::int32_t width, std::int32_t height, std::int32_t srcX = 0,
                       std::int32_t srcY = 0, std::int32_t srcWidth = 0, std::int32_t srcHeight = 0,
                       std::uint32_t rop = gdi::SRCCOPY, int stretchMode = gdi::COLORONCOLOR) const;
  // Stretch at the bitmap's own size, the whole bitmap.
  std::int32_t Paint(gdi::DeviceContext* destination, std::int32_t x = 0, std::int32_t y = 0,
                     std::uint32_t rop = gdi::SRCCOPY, int stretchMode = gdi::COLORONCOLOR) const;
  // Block copy from a device context into the bitmap at (0, 0); a width or height of 0 means
  // the bitmap's own. 0 without a bitmap.
  std::int32_t LoadBlt(const gdi::DeviceContext* source, std::int32_t srcX = 0, std::int32_t srcY = 0,
                       std::int32_t width = 0, std::int32_t height = 0);

  // Fills the whole bitmap with a colour (plain RGB, not translated; on a palette bitmap the
  // nearest entry).
  void Cls(OleColor color);
  // Sets every pixel byte to 0.
  void Reset();

  // Entry `index` (0 to 15) of the colour table gets the colour's red, green and blue; its
  // fourth byte stays. For bitmaps of four bits or fewer; other indexes change nothing.
  void SetColorInPalette16(OleColor color, std::int16_t index);
  // Writes entries from entry 0 on (as many as both hold) / reads them into `palette`.
  void SetPalette(std::span<const RgbQuad> palette);
  void GetPalette(std::span<RgbQuad> palette) const;

  // Centres a picture of the source size in the destination, scaled down (or up when
  // `forceScale`) to fit, keeping its proportions.
  static void GetBestFitInfo(std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t dstWidth,
                             std::int32_t dstHeight, std::int32_t& left, std::int32_t& top,
                             std::int32_t& width, std::int32_t& height, bool forceScale = false);

  gdi::DeviceContext* hdc() const { return dc_.get(); }
  // Identifies the pixel store; 0 without a bitmap.
  std::uintptr_t hDib() const { return pixels_.empty() ? 0 : reinterpret_cast<std::uintptr_t>(&pixels_); }
  std::uint8_t* lpBits() const;
  std::int32_t Width() const { return header_.biWidth; }
  std::int32_t Height() const { return header_.biHeight; }
  std::int32_t BPP() const { return header_.biBitCount; }
  std::int32_t BytesPerScanLine() const;
  std::int32_t Size() const { return static_cast<std::int32_t>(header_.biSizeImage); }
  const BitmapInfoHeader& header() const { return header_; }

  // A bitmap from a packed DIB: its 40-byte header directly followed by the pixels (no colour
  // table), 16 bits per pixel or more. `byteCount` is how many bytes lie at `packed`; fewer than
  // the header and this bitmap's rows need gives false. False keeps the object as it was.
  bool CreateFromPackedDIBPointer(const void* packed, std::size_t byteCount);

  // The device context's text colour / a new one (system colours are translated first).
  OleColor TextColor() const;
  void setTextColor(OleColor color);

  // One-pixel-or-wider solid pens of a plain colour: a line without its end point, the
  // outline of a rectangle, the ellipse inside a box. Nothing without a bitmap.
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                std::int32_t penWidth, OleColor color);
  void DrawRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                std::int32_t penWidth, OleColor color);
  void DrawEllipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   std::int32_t penWidth, OleColor color);

  // The LOGFONT for a font description: the face name in the system code page (cut to the 31
  // bytes the field holds), the height minus the size (whole points, halves to even) in pixels
  // at the context's vertical resolution (96 dpi without one), weight 700 or 400.
  static void FontToLogFont(const FontDescription& font, const gdi::DeviceContext* dc,
                            gdi::LogFont& logFont);
  // Replaces the own font by one made from the description and selects it.
  void SetFont(const FontDescription& font);

  // Frames of `width` one-pixel rings just outside the rectangle, the k-th k pixels out, in
  // the colour (system colours translated).
  void DrawFrame(const gdi::Rect& rect, std::int32_t width, OleColor color);

  // Untagged text, possibly several lines, drawn with an outline of (2w + 1)² copies:
  // horizontal alignment 1 centre, 2 right, else left; vertical alignment 1 centre, 2 bottom,
  // else top (when the text is lower than the rectangle); word break on request.
  void DrawOutlinedText(QStringView text, const gdi::Rect& rect, std::int32_t hAlign,
                        std::int32_t vAlign, bool wordBreak, std::int32_t outlineWidth,
                        OleColor outlineColor);

  // Members built on Qt in place of the Windows clipboard, resources and picture objects.
  // Each returns the new bit count, 0 on failure.
  std::int32_t CreateFromBitmapFile(const QString& fileName);
  std::int32_t CreateFromResourceBitmap(const QString& moduleName, const QString& resourceName);
  std::int32_t CreateFromStdPicture(const QImage& picture, bool force32Bit = false);
  std::int32_t CreateFromClipboard();
  // Places the bitmap on the clipboard; false (and the clipboard untouched) on failure.
  bool CopyToClipboard() const;
  // Says "not ready", then re-creates the target at this size and bit count with these pixel
  // bytes (not the colour table). Returns the target's bit count.
  std::int32_t CloneTo(cDIB& target) const;
  // A 32-bit picture of the bitmap, as it shows on screen; a null image without a bitmap.
  QImage image() const;

 private:
  bool createFromImage(const QImage& picture, bool force32Bit);
  gdi::PixelSurface surface() const;

  BitmapInfoHeader header_;
  std::unique_ptr<gdi::DeviceContext> dc_;
  std::vector<std::uint8_t> pixels_;
  std::vector<RgbQuad> colorTable_;
  gdi::PixelSurface previousBitmap_;
  gdi::Font ownFont_;
  gdi::Font previousFont_;
};

}  // namespace kestrava
