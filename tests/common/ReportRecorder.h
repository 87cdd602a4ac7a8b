#pragma once

#include "System/FCReport.h"

#include <QList>
#include <deque>

// Records every message the libraries raise and answers from a queue (default: the
// message's default button), so no test ever blocks on a modal box.
class ReportRecorder
{
public:
    ReportRecorder() { install(); }
    // Makes this recorder the hook again, after a test set another one.
    void install()
    {
        FCReport::SetHook([this](const FCReport::Message& message) {
            messages.append(message);
            if (!answers.empty()) {
                const auto answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return message.defaultButton != QMessageBox::NoButton ? message.defaultButton : QMessageBox::Ok;
        });
    }
    ~ReportRecorder() { FCReport::SetHook({}); }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    void answerNext(QMessageBox::StandardButton button) { answers.push_back(button); }
    int count() const { return int(messages.size()); }
    bool saw(const QString& text) const
    {
        for (const auto& message : messages)
            if (message.text.contains(text) || message.title.contains(text))
                return true;
        return false;
    }

    QList<FCReport::Message> messages;
    std::deque<QMessageBox::StandardButton> answers;
};
