// A translator that marks every text of one context, so a test can tell translated texts from
// the ones set once.
#pragma once

#include <QByteArray>
#include <QTranslator>

namespace testsupport {

class MarkingTranslator : public QTranslator {
public:
    explicit MarkingTranslator(const char* context)
        : context(context)
    {
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* textContext, const char* sourceText, const char* = nullptr,
        int = -1) const override
    {
        if (context != textContext || !sourceText || !*sourceText)
            return QString();
        return QStringLiteral("<") + QString::fromUtf8(sourceText) + QStringLiteral(">");
    }

private:
    QByteArray context;
};

} // namespace testsupport
