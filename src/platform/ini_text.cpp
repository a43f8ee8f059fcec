#include "ini_text.h"

#include <QDataStream>
#include <QIODevice>
#include <QMap>
#include <QStringList>
#include <QStringView>
#include <QTemporaryFile>
#include <QVariant>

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

} // namespace tindaro::platform

namespace tindaro::platform {

QByteArray iniTextWithKeys(const QByteArray& text, const QString& section,
                           const std::vector<std::pair<QString, QString>>& entries) {
    // For now through QSettings, from a copy under a name of its own.
    QSettings::SettingsMap keys;
    {
        QTemporaryFile copy;
        if (copy.open()) {
            copy.write(text);
            copy.close();
            QSettings settings(copy.fileName(), QSettings::IniFormat);
            for (const QString& key : settings.allKeys())
                keys.insert(key, settings.value(key));
        }
    }
    for (const auto& [key, value] : entries)
        keys.insert(section + QLatin1Char('/') + key, value);
    return iniFileText(keys);
}

} // namespace tindaro::platform
