// The operator as the work flows see them: OK messages, OK/Cancel questions titled "警告",
// and the open and save file dialogs. The windows answer with real dialogs; tests answer from
// a script and keep a record of what was asked.
#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace tiltlink {

class Operator {
  public:
    virtual ~Operator() = default;
    // A plain OK message with the application's default title.
    virtual void Message(const QString& text) = 0;
    // An OK/Cancel question titled "警告"; true for OK.
    virtual bool Question(const QString& text) = 0;
    // A save dialog; nullopt when cancelled. askOverwrite: confirm replacing an existing file.
    virtual std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                            bool askOverwrite) = 0;
    // An open dialog; nullopt when cancelled.
    virtual std::optional<QString> OpenFile(const QString& title, const QString& filter) = 0;
};

// Test double: answers come from queues, everything asked is recorded in order.
class ScriptedOperator final : public Operator {
  public:
    void Message(const QString& text) override { asked.append(QStringLiteral("message:") + text); }
    bool Question(const QString& text) override {
        asked.append(QStringLiteral("question:") + text);
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> SaveFile(const QString& title, const QString& filter, bool) override {
        asked.append(QStringLiteral("save:") + title + QLatin1Char('|') + filter);
        return NextFile();
    }
    std::optional<QString> OpenFile(const QString& title, const QString& filter) override {
        asked.append(QStringLiteral("open:") + title + QLatin1Char('|') + filter);
        return NextFile();
    }
    QStringList Messages() const {
        QStringList out;
        for (const auto& a : asked)
            if (a.startsWith(QLatin1String("message:"))) out.append(a.mid(8));
        return out;
    }

    std::deque<bool> answers;                  // for Question(), false when empty
    std::deque<std::optional<QString>> files;  // for the dialogs, cancel when empty
    QStringList asked;

  private:
    std::optional<QString> NextFile() {
        std::optional<QString> f;
        if (!files.empty()) {
            f = std::move(files.front());
            files.pop_front();
        }
        return f;
    }
};

}  // namespace tiltlink
