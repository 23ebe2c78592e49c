/*
 * Removes accelerator markers from a caption in one pass that copies each character and looks
 * ahead only after an "&".
 */
#include "speech/engines/spoken_accelerators.h"

QString SilenceAcceleratorMarkers(const QString& text) {
    const QChar marker = QLatin1Char('&');
    if (!text.contains(marker)) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != marker || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == marker) {
            out += marker; // "&&" is a literal "&"
            ++i;
        } else if (!next.isLetterOrNumber()) {
            out += marker;
        }
    }
    return out;
}
