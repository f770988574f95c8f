/*
 * Turns a plan into the text of the batch that packs the subtitles and muxes them with the film,
 * and holds the path checks, name cleaning and output naming that go with it. The text runs in the
 * order the commands need: drive and folder first, then the packing lines, then the one mux line
 * that reads what they wrote. Names taken from streams and languages pass through cleanName before
 * they reach a command. One shared test decides which tabs are packed, so the list of packed
 * streams and the packing lines agree.
 */
#include "authoring/BatchFile.h"

#include <QStringList>

#include "authoring/StreamRows.h"
#include "common/PathHelpers.h"

namespace kestrava {

QString cleanName(const QString& name) {
  // The characters are dropped, not replaced, so "Subtitle (1)" becomes "Subtitle 1".
  static const QString kMeaningful = QStringLiteral("\"()&|<>^%!");
  QString out;
  out.reserve(name.size());
  for (QChar c : name) {
    // The format category takes out invisible characters as well, such as zero-width joiners and
    // direction marks.
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || kMeaningful.contains(c)) {
      continue;
    }
    out += c;
  }
  return out;
}

namespace {

bool hasControlCharacter(const QString& path) {
  for (QChar c : path) {
    // This category includes CR, LF and tab. A line break inside a path would end the command
    // early and start another line of the batch.
    if (c.category() == QChar::Other_Control) return true;
  }
  return false;
}

}  // namespace

bool isSafePath(const QString& path) { return !path.contains(QLatin1Char('"')) && !hasControlCharacter(path); }

bool isSafeFilmPath(const QString& path) { return isSafePath(path) && !path.contains(QLatin1Char('\\')); }

// Call this only for a path already refused: the backslash is blamed whenever neither a quote nor
// a control character is found, without being looked for.
QString unsafePathText(const QString& path) {
  QString what;
  if (path.contains(QLatin1Char('"'))) {
    what = QStringLiteral("a double quote");
  } else if (hasControlCharacter(path)) {
    what = QStringLiteral("a control character");
  } else {
    what = QStringLiteral("a backslash, which would be taken for a folder separator,");
  }
  return QStringLiteral("This path holds %1 and can not be used: %2").arg(what, path);
}

QString languageCode(const QString& language) {
  // Cleaned before it is trimmed, so that a blank bared by a dropped character goes too: "( fr)
  // FRENCH" gives "fr".
  const QString text = cleanName(language).trimmed();
  const int blank = text.indexOf(QLatin1Char(' '));
  const QString code = blank < 0 ? text : text.left(blank);
  return code.isEmpty() ? QStringLiteral("en") : code;
}

bool isDivXPath(const QString& path) { return path.endsWith(QLatin1String(".divx"), Qt::CaseInsensitive); }

int unknownRowCount(const std::vector<PanelRow>& rows) {
  int n = 0;
  for (const PanelRow& r : rows) n += r.kind == kKindUnknown ? 1 : 0;
  return n;
}

namespace {

// The name after the last separator of either kind, and the folder before it.
int lastSeparator(const QString& path) {
  return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The stream's name as the panel row holds it (the text after column 2's last CR LF), kept
// only when it starts with `prefix`, ignoring case.
QString streamName(const QString& column2, const QString& prefix) {
  // Without a CR LF the row holds no name, and the empty result leaves empty brackets in the mux
  // line.
  const int at = column2.lastIndexOf(QStringLiteral("\r\n"));
  if (at < 0) return QString();
  const QString name = cleanName(column2.mid(at + 2)).trimmed();
  return name.startsWith(prefix, Qt::CaseInsensitive) ? name : QString();
}

// An idx file is handed to the muxer as it is, so only other subtitle files need packing.
bool packs(const BatchTab& tab) { return !tab.file.isEmpty() && !isIdxPath(tab.file); }

}  // namespace

QString outputPathFor(const QString& aviFile, bool replace, const PathStyle& style,
                      const std::function<bool(const QString&)>& exists) {
  const int sep = lastSeparator(aviFile);
  const QString folder = sep < 0 ? aviFile : aviFile.left(sep);
  const QString file = sep < 0 ? aviFile : aviFile.mid(sep + 1);
  // Looked for in the file name alone, so a dot in a folder's name is not taken for an extension:
  // "/a.b/film" keeps "film".
  const int dot = file.lastIndexOf(QLatin1Char('.'));
  QString base = style.join(folder, dot < 0 ? file : file.left(dot));
  const QString ext = QStringLiteral(".divx");
  // One "_" is added per try: with "film.divx" and "film_.divx" there, the result is
  // "film__.divx".
  if (!replace) {
    while (exists(base + ext)) base += QLatin1Char('_');
    return base + ext;
  }
  return isDivXPath(aviFile) ? base + ext + ext : base + ext;
}

QStringList packedStreamNames(const BatchPlan& plan) {
  QStringList names;
  // Without the packer the mux line reads the linker files themselves, so there are no streams to
  // name.
  if (!plan.useBmpToXSub) return names;
  for (const BatchTab& t : plan.tabs) {
    if (packs(t)) names << QStringLiteral("aXsub%1.xsub").arg(t.index);
  }
  return names;
}

QByteArray batchText(const BatchPlan& plan) {
  QStringList lines;
  // The drive gets a line of its own because a plain "cd" does not change the current drive.
  lines << driveOf(plan.programFolder);
  lines << QStringLiteral("cd ") + quoted(plan.style.join(plan.programFolder, QStringLiteral("tmp")));
  if (plan.useBmpToXSub) {
    for (const BatchTab& t : plan.tabs) {
      if (!packs(t)) continue;
      QString line = QStringLiteral("bmptoxsub.exe linkerfile%1.txt aXsub%1.xsub").arg(t.index);
      if (plan.usePalMode1) line += QStringLiteral(" PALMODE1");
      lines << line;
    }
  }
  const QString avi = quoted(plan.aviFile);
  // The video's name is looked for in the first row only, whatever its kind; the prefix test
  // leaves it empty if that row names something else.
  const QString video = plan.rows.empty() ? QString() : streamName(plan.rows.front().column2, QStringLiteral("video"));
  QString mux = QStringLiteral("divxmux.exe -v (") + video + QStringLiteral(") ") + avi;
  int subtitles = 0, audios = 0;
  for (const PanelRow& r : plan.rows) {
    if (r.kind == kKindSubtitle) {
      // The film is named again as the source of each of its own streams. Subtitles and audios are
      // counted apart, each from 1 in row order, and rows of other kinds add nothing here or to
      // the counts.
      mux += QStringLiteral(" -s #%1 (%2) ").arg(++subtitles).arg(streamName(r.column2, QStringLiteral("subtitle"))) + avi;
    } else if (r.kind == kKindAudio) {
      mux += QStringLiteral(" -a #%1 (%2) ").arg(++audios).arg(streamName(r.column2, QStringLiteral("audio"))) + avi;
    }
  }
  for (const BatchTab& t : plan.tabs) {
    if (t.file.isEmpty()) continue;
    QString source;
    // The order of the tests matters: an idx file goes in directly even when the packer is on, as
    // packs() leaves it without an ".xsub".
    if (isIdxPath(t.file)) {
      source = quoted(t.file);
    } else if (plan.useBmpToXSub) {
      source = QStringLiteral("aXsub%1.xsub").arg(t.index);
    } else {
      source = QStringLiteral("linkerfile%1.txt").arg(t.index);
    }
    // The type is padded to two digits: "en ENGLISH" with type 2 gives "(Subtitle - en;02)". The
    // language goes in first, and as cleaning has removed any "%", it can't hold a marker that the
    // second arg would fill.
    mux += QStringLiteral(" -s (Subtitle - %1;%2) ")
               .arg(languageCode(t.language))
               .arg(t.subType, 2, 10, QLatin1Char('0')) +
           source;
  }
  mux += QStringLiteral(" -o ") + quoted(plan.outputPath);
  lines << mux;
  if (plan.pause) lines << QStringLiteral("pause");
  // join puts CR LF only between lines, so the last one gets its own.
  return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLocal8Bit();
}

}  // namespace kestrava
