#include "ini_text.h"

#include <QDataStream>
#include <QIODevice>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tindaro::platform {

namespace {

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

void appendHex(QByteArray& out, unsigned value, int digits) {
    const QByteArray hex = QByteArray::number(value, 16).toUpper();
    out += QByteArray(digits - static_cast<int>(hex.size()), '0');
    out += hex;
}

// A section name or a key as QSettings writes it: letters, digits, '_', '-' and '.' stay,
// '/' becomes '\', every other character becomes %XX or %UXXXX.
QByteArray escapedKey(QStringView key) {
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            appendHex(out, c, 2);
        } else {
            out += "%U";
            appendHex(out, c, 4);
        }
    }
    return out;
}

// A value as text, in the form QSettings reads back as the same value. `bytes`: the text
// stands for bytes (each character below 256) and is written in ASCII.
struct ValueText {
    QString text;
    bool bytes = false;
};

// A plain text: a leading '@' marks the special forms, so a text that starts with one gets a
// second.
ValueText plainText(QString text) {
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    return {text};
}

ValueText valueText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {QStringLiteral("@Invalid()")};
    case QMetaType::QString:
        return plainText(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray a = value.toByteArray();
        return {QStringLiteral("@ByteArray(") + QString::fromLatin1(a) + QLatin1Char(')'), true};
    }
    default: {
        // As QSettings writes them: date-times in a newer stream format, which keeps their
        // offset from UTC or their time zone.
        const bool dateTime = value.typeId() == QMetaType::QDateTime;
        QByteArray a;
        {
            QDataStream stream(&a, QIODevice::WriteOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << value;
            if (stream.status() != QDataStream::Ok)
                return plainText(value.toString());
        }
        return {QLatin1String(dateTime ? "@DateTime(" : "@Variant(") + QString::fromLatin1(a) +
                    QLatin1Char(')'),
                true};
    }
    }
}

// Appends one value with its escapes: control characters, quotes and backslashes are
// escaped; a value holding ';', ',' or '=', or with a blank at either end, is put in quotes.
// Other characters are written in UTF-8, or for bytes as \x escapes.
void appendEscaped(QByteArray& out, const ValueText& value) {
    const qsizetype start = out.size();
    bool quote = false;
    // After a \0 or \x escape a following hex digit would be read as part of it.
    bool hexFollows = false;
    const QString& text = value.text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u';' || c == u',' || c == u'=')
            quote = true;
        if (hexFollows && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        hexFollows = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            hexFollows = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && value.bytes)) {
                out += "\\x" + QByteArray::number(c, 16);
                hexFollows = true;
            } else if (c >= 0x80) {
                // The whole run of non-ASCII characters at once, so that a pair of surrogates
                // becomes one UTF-8 sequence.
                qsizetype end = i + 1;
                while (end < text.size() && text[end].unicode() >= 0x80)
                    ++end;
                out += QStringView(text).mid(i, end - i).toUtf8();
                i = end - 1;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    if (quote || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void appendValue(QByteArray& out, const QVariant& value) {
    const bool list = value.typeId() == QMetaType::QStringList ||
                      (value.typeId() == QMetaType::QVariantList && value.toList().size() != 1);
    if (!list) {
        appendEscaped(out, valueText(value));
        return;
    }
    const QVariantList items = value.toList();
    // An empty list reads back from "@Invalid()" as no value, which reads as an empty list.
    if (items.isEmpty()) {
        out += "@Invalid()";
        return;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendEscaped(out, valueText(items[i]));
    }
}

} // namespace

QByteArray iniFileText(const QSettings::SettingsMap& keys) {
    // The sections in key order; keys without a section first, under [General].
    QMap<QString, std::vector<std::pair<QString, const QVariant*>>> sections;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].emplace_back(it.key(), &it.value());
        else
            sections[it.key().left(slash)].emplace_back(it.key().mid(slash + 1), &it.value());
    }
    QByteArray out;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray name = it.key().isEmpty() ? QByteArray("General") : escapedKey(it.key());
        // A section really named "General" is told apart from the keys without one.
        if (!it.key().isEmpty() && name.compare("general", Qt::CaseInsensitive) == 0)
            name.prepend('%');
        out += '[' + name + "]\n";
        for (const auto& [key, value] : it.value()) {
            out += escapedKey(key);
            out += '=';
            appendValue(out, *value);
            out += '\n';
        }
    }
    return out;
}

namespace {

// Reading a file as QSettings' INI reader does, to change some keys and leave every other byte.

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || isLineEnd(c);
}

// The length of the line end at `pos`: "\r\n" and "\n\r" are one.
qsizetype lineEndLength(QByteArrayView text, qsizetype pos) {
    if (pos >= text.size() || !isLineEnd(text[pos]))
        return 0;
    return pos + 1 < text.size() && isLineEnd(text[pos + 1]) && text[pos + 1] != text[pos] ? 2 : 1;
}

// One line as QSettings cuts an INI file into lines: blanks and comments (';' first on a line)
// before it are skipped; a '"' opens a quote that runs over line ends; a '\' takes the next
// character along, a line end with its other half; the line ends at a line end or a ';'
// outside quotes, or at the end of the text.
struct IniLine {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1; // the first '=' outside quotes
    // When the line runs to the end of the text, what a line end after it would not end: a
    // quote still open; a '\' last, which takes the line end along; a '\' that took the last
    // character, half of a line end, which takes the other half along.
    bool openQuote = false;
    bool bareEscape = false;
    bool halfLineEnd = false;

    bool open() const { return openQuote || bareEscape || halfLineEnd; }
};

bool nextIniLine(QByteArrayView text, qsizetype& pos, IniLine& line) {
    const qsizetype size = text.size();
    line = IniLine();
    qsizetype start = pos;
    while (start < size && isBlank(text[start]))
        ++start;
    bool inQuotes = false;
    qsizetype i = start;
    while (i < size) {
        const char c = text[i++];
        if (c == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = i - 1;
        } else if (isLineEnd(c)) {
            if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i == size) {
                line.bareEscape = true;
            } else {
                const char taken = text[i++];
                if (i == size)
                    line.halfLineEnd = isLineEnd(taken);
                else if ((taken == '\n' && text[i] == '\r') || (taken == '\r' && text[i] == '\n'))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                // A comment, skipped with the blanks after it.
                while (i < size && !isLineEnd(text[i]))
                    ++i;
                while (i < size && isBlank(text[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    line.start = start;
    line.end = i;
    line.openQuote = inQuotes;
    pos = i;
    return line.end > line.start;
}

std::vector<IniLine> iniLines(QByteArrayView text, qsizetype from) {
    std::vector<IniLine> lines;
    IniLine line;
    while (nextIniLine(text, from, line))
        lines.push_back(line);
    return lines;
}

// A section name or a key as QSettings reads it: UTF-8, with '\' for '/' and %XX and %UXXXX
// for any character; a '%' not followed by hex digits stays.
QString unescapedKey(QByteArrayView bytes) {
    const QString text = QString::fromUtf8(bytes);
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const bool wide = text[i + 1] == QLatin1Char('U');
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            if (first + digits <= text.size()) {
                bool ok = false;
                const ushort code = QStringView(text).sliced(first, digits).toUShort(&ok, 16);
                if (ok) {
                    out += QChar(code);
                    i = first + digits;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// What QSettings puts before the keys of a block, from the block's header line: nothing for
// [General] (any case), "General/" for [%General], else the section's name and a '/'.
QString sectionPrefix(QByteArrayView header) {
    const qsizetype close = header.indexOf(']');
    const QByteArrayView name = (close < 0 ? header : header.first(close)).sliced(1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + QLatin1Char('/');
    return unescapedKey(name) + QLatin1Char('/');
}

const QByteArrayView byteOrderMark("\xEF\xBB\xBF");

struct FileLine {
    IniLine at;
    bool header = false;
    bool entry = false;
    QString key;         // of an entry: its key as QSettings names it
    QString blockPrefix; // the prefix of the block the line is in
};

std::vector<FileLine> fileLines(QByteArrayView text) {
    std::vector<IniLine> found = iniLines(text, 0);
    if (text.startsWith(byteOrderMark)) {
        // QSettings looks for the headers after a UTF-8 byte order mark, but reads the keys
        // before the first header from the very start: there the mark and the blanks after it
        // belong to the first line, and the key loses only the mark (its UTF-8 decoding drops
        // it).
        found = iniLines(text, byteOrderMark.size());
        const auto header = std::find_if(found.begin(), found.end(), [&](const IniLine& line) {
            return text[line.start] == '[';
        });
        const qsizetype end = header == found.end() ? text.size() : header->start;
        std::vector<IniLine> lines = iniLines(text.first(end), 0);
        lines.insert(lines.end(), header, found.end());
        found = std::move(lines);
    }
    std::vector<FileLine> lines;
    QString prefix; // before the first header, keys have no section
    for (const IniLine& at : found) {
        FileLine line;
        line.at = at;
        const QByteArrayView bytes = text.sliced(at.start, at.end - at.start);
        if (bytes.startsWith('[')) {
            line.header = true;
            prefix = sectionPrefix(bytes);
        } else if (at.equals >= 0) {
            line.entry = true;
            line.key = prefix + unescapedKey(bytes.first(at.equals - at.start).trimmed());
        }
        line.blockPrefix = prefix;
        lines.push_back(std::move(line));
    }
    return lines;
}

QByteArray entryText(const QString& key, const QString& value) {
    QByteArray out = escapedKey(key);
    out += '=';
    appendEscaped(out, plainText(value));
    return out;
}

// The file's own line end, by its first one.
QByteArray lineEndOf(QByteArrayView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineEnd(text[i]))
            return text.sliced(i, text[i] == '\r' ? lineEndLength(text, i) : 1).toByteArray();
    }
    return "\n";
}

struct Edit {
    qsizetype from;
    qsizetype to;
    QByteArray text;
};

} // namespace

QByteArray iniTextWithKeys(const QByteArray& text, const QString& section,
                           const std::vector<std::pair<QString, QString>>& entries) {
    const QString prefix = section.isEmpty() ? QString() : section + QLatin1Char('/');
    QSettings::SettingsMap wanted;
    for (const auto& [key, value] : entries)
        wanted.insert(prefix + key, value);
    if (text.isEmpty())
        return iniFileText(wanted);

    const QByteArrayView data(text);
    const qsizetype size = data.size();
    const std::vector<FileLine> lines = fileLines(data);
    const QByteArray eol = lineEndOf(data);
    // A byte order mark stays, even where the line after it changes.
    const qsizetype first = data.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;

    // A key's first line in a block of its own section gets its new text; its other lines go,
    // those under another section too (QSettings, asked for the key alone, reads only the
    // section it belongs to).
    std::vector<Edit> edits;
    std::vector<bool> changed(lines.size(), false);
    std::vector<bool> removed(lines.size(), false);
    QSet<QString> placed;
    for (size_t i = 0; i < lines.size(); ++i) {
        const FileLine& line = lines[i];
        if (!line.entry || !wanted.contains(line.key))
            continue;
        changed[i] = true;
        if (line.blockPrefix == prefix && !placed.contains(line.key)) {
            placed.insert(line.key);
            // Blanks before a comment on the same line stay.
            qsizetype end = line.at.end;
            while (end > line.at.start && (data[end - 1] == ' ' || data[end - 1] == '\t'))
                --end;
            edits.push_back(
                {std::max(line.at.start, first), end,
                 entryText(line.key.mid(prefix.size()), wanted.value(line.key).toString())});
        } else {
            // The line goes with the blanks before it and its line end; a comment after it on
            // the same line stays. (The first line after a byte order mark takes the mark along:
            // the blanks before the next line would become part of its key.)
            removed[i] = true;
            qsizetype from = line.at.start;
            while (from > first && (data[from - 1] == ' ' || data[from - 1] == '\t'))
                --from;
            edits.push_back({from, line.at.end + lineEndLength(data, line.at.end), QByteArray()});
        }
    }

    // The keys not in the file go after the last key that stays in the last block of their
    // section, or after its header, or else in a block of their own at the end. (A header open
    // at the end is passed over: what would end it would change its name.)
    QSettings::SettingsMap missing;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (!placed.contains(it.key()))
            missing.insert(it.key(), it.value());
    }
    QByteArray added;
    bool newBlock = false;
    if (!missing.isEmpty()) {
        std::optional<size_t> after;
        for (size_t i = lines.size(); i-- > 0 && !after;) {
            const FileLine& line = lines[i];
            if (line.blockPrefix == prefix &&
                ((line.entry && !removed[i]) || (line.header && !line.at.open())))
                after = i;
        }
        qsizetype at = size;
        if (after) {
            for (auto it = missing.cbegin(); it != missing.cend(); ++it)
                added += entryText(it.key().mid(prefix.size()), it.value().toString()) + eol;
            at = lines[*after].at.end;
            if (at < size && data[at] == ';') {
                while (at < size && !isLineEnd(data[at]))
                    ++at;
            }
            // After the line end, where no '\' can take a new line end along.
            at += lineEndLength(data, at);
        } else {
            added = iniFileText(missing).replace('\n', eol);
            newBlock = true;
        }
        if (at < size) {
            edits.push_back({at, at, added});
            added.clear();
        }
    }

    // Lines added where a line goes come before it.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
    QByteArray out;
    qsizetype copied = 0;
    for (const Edit& edit : edits) {
        out.append(data.sliced(copied, edit.from - copied));
        out += edit.text;
        copied = edit.to;
    }
    out.append(data.sliced(copied));
    if (added.isEmpty())
        return out;

    // Lines added at the end start on a line of their own. A line that ran to the end as it
    // was gets what ends it there: a line end for a '\' to take along, a closing quote.
    if (!lines.empty() && lines.back().at.end == size && !changed.back()) {
        const IniLine& last = lines.back().at;
        if (last.bareEscape || (last.halfLineEnd && !last.openQuote))
            out += eol;
        if (last.openQuote)
            out += '"';
        out += eol;
    } else if (!out.isEmpty() && !isLineEnd(out.back())) {
        out += eol;
    }
    // A block of its own after a blank line.
    if (newBlock && !out.isEmpty())
        out += eol;
    return out + added;
}

} // namespace tindaro::platform
