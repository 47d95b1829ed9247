#pragma once
// Label captions treat "&" as the access-key marker: "&&" shows one "&" and a single
// "&" is not shown. QLabel without a buddy would draw them literally.

#include <QString>

inline QString accessKeyText(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                shown += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        shown += caption[i];
    }
    return shown;
}
