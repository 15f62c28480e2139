#pragma once

#include <QString>

// What a failed or cancelled save says, whatever the format.
namespace save_phrases {

inline QString save_failed(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить отчёт в файл «%1»: %2.").arg(path, reason);
}
inline QString save_cancelled(const QString& path) {
    return QStringLiteral("Сохранение отменено: файл «%1» не записан.").arg(path);
}

}  // namespace save_phrases
