#pragma once

#include <QString>

#include <stdexcept>

// An error that handlers let pass to the application's exception box, with
// the text that box shows.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// A text that is not the number it should be.
class ConvertError : public AppError {
public:
    using AppError::AppError;
};

// Strict integer conversion of a text: blanks around it allowed, one optional
// sign, decimal digits only. Throws ConvertError "'text' is not a valid
// integer value" otherwise.
int StrToInt(const QString &text);
