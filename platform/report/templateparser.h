#pragma once

#include "platform/report/reporttemplate.h"

#include <stdexcept>

namespace hal {

// A template that cannot be read: names the file and the line.
class TemplateError : public std::runtime_error {
public:
    TemplateError(const QString &file, int line, const QString &message);

    const QString &file() const { return file_; }
    int line() const { return line_; }
    const QString &message() const { return message_; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    QString file_;
    int line_;
    QString message_;
};

// Reads a template from its XML text; fileName only names it in errors.
ReportTemplate parseTemplate(const QString &xml, const QString &fileName = {});

// Splits a text object's text into literal pieces and bracketed expressions.
std::vector<TextSegment> parseText(const QString &text, const QString &fileName = {}, int line = 0);

} // namespace hal
