#include "platform/gdi/Font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstring>
#include <vector>

#include "platform/TextFile.h"

namespace kestrava::gdi {
namespace {

// Liberation Sans has the metrics of Arial and MS Sans Serif's successors, so lines measure
// as the program's layout expects when no face is named.
const QString kFallbackFace = QStringLiteral("Liberation Sans");

constexpr std::int32_t kMaxPixelSize = 2048;

// The installed family a face name is drawn in, found as a widget's font finds it: Qt's own
// substitutions first, then fontconfig's aliases and its default. A family list with a
// fallback of our own would be tried before fontconfig's aliases, so "Times New Roman" would
// draw in the fallback while the font label and the dialogs show Liberation Serif.
QString shownFamily(const QString& face) {
  AddFaceSubstitutions();
  static std::mutex lock;
  static QHash<QString, QString> resolved;
  const std::lock_guard guard(lock);
  auto it = resolved.constFind(face);
  if (it == resolved.constEnd()) it = resolved.insert(face, QFontInfo(QFont(face)).family());
  return *it;
}

QFont makeQFont(const LogFont& lf, std::int32_t pixelSize) {
  const QByteArray faceBytes(lf.lfFaceName.data(),
                             static_cast<qsizetype>(strnlen(lf.lfFaceName.data(), lf.lfFaceName.size())));
  const QString face = decodeText(faceBytes);
  QFont font;
  font.setFamily(shownFamily(face.isEmpty() ? kFallbackFace : face));
  font.setPixelSize(std::clamp(pixelSize, 1, kMaxPixelSize));
  const int weight = lf.lfWeight <= 0 ? 400 : std::clamp(lf.lfWeight, 1, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  font.setKerning(false);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

std::int32_t cellHeight(const QFont& font) {
  const QFontMetrics fm(font);
  return fm.ascent() + fm.descent();
}

std::shared_ptr<FontObject> realise(const LogFont& lf) {
  static std::atomic<std::uint64_t> nextSerial{1};
  auto object = std::make_shared<FontObject>();
  object->logFont = lf;
  std::int32_t pixelSize = 16;
  if (lf.lfHeight < 0) {
    pixelSize = lf.lfHeight == INT32_MIN ? kMaxPixelSize : -lf.lfHeight;
  } else if (lf.lfHeight > 0) {
    // A positive height asks for the cell height (ascent plus descent): take the largest
    // character height whose cell fits it.
    const std::int32_t target = std::min(lf.lfHeight, kMaxPixelSize);
    pixelSize = std::max(1, static_cast<std::int32_t>(target * 0.9));
    while (pixelSize > 1 && cellHeight(makeQFont(lf, pixelSize)) > target) --pixelSize;
    while (pixelSize < target && cellHeight(makeQFont(lf, pixelSize + 1)) <= target) ++pixelSize;
  }
  object->font = makeQFont(lf, pixelSize);
  const QFontMetrics fm(object->font);
  object->ascent = fm.ascent();
  object->descent = fm.descent();
  object->height = object->ascent + object->descent;
  object->serial = nextSerial++;
  return object;
}

// The renderer re-makes its font after every piece of text; equal LOGFONTs are realised once.
struct FontCache {
  std::vector<std::shared_ptr<FontObject>> fonts;
};

// A Qt font is not to be used by two threads at once, so each thread realises its own.
FontCache& cache() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    static FontCache* instance = new FontCache;  // never destroyed: fonts may outlive main()
    return *instance;
  }
  thread_local FontCache own;  // a drawing thread's fonts end with it
  return own;
}

}  // namespace

void AddFaceSubstitutions() {
  static const bool added = [] {
    const QString face = QStringLiteral("MS Sans Serif");
    if (!QFont::substitutes(face).contains(kFallbackFace)) QFont::insertSubstitution(face, kFallbackFace);
    return true;
  }();
  (void)added;
}

Font CreateFontIndirect(const LogFont& logFont) {
  auto& fonts = cache().fonts;
  for (const auto& f : fonts) {
    if (f->logFont == logFont) return f;
  }
  if (fonts.size() >= 256) {
    std::erase_if(fonts, [](const std::shared_ptr<FontObject>& f) { return f.use_count() == 1; });
  }
  fonts.push_back(realise(logFont));
  return fonts.back();
}

Font StockFont() {
  LogFont lf;
  lf.lfHeight = -11;  // 8 points at 96 dpi
  lf.lfWeight = 400;
  lf.lfCharSet = 1;
  const char name[] = "MS Sans Serif";
  std::memcpy(lf.lfFaceName.data(), name, sizeof name);
  return CreateFontIndirect(lf);
}

}  // namespace kestrava::gdi
