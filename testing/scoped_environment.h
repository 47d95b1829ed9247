#pragma once
// For tests: environment variables set for one scope, and given back as they were
// (set to their old value, or unset) when it ends.
//
//     const testing_support::ScopedEnvironment environment({{"no_proxy", "*"}, {"NO_PROXY", {}}});

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtGlobal>

#include <initializer_list>
#include <optional>

namespace testing_support {

class ScopedEnvironment {
public:
    // Sets each variable to its value; a null value unsets it.
    explicit ScopedEnvironment(std::initializer_list<QPair<QByteArray, QByteArray>> values)
    {
        for (const auto& [name, value] : values) {
            previous_.prepend({name, valueOf(name)});
            set(name, value.isNull() ? std::nullopt : std::optional(value));
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : previous_)
            set(name, value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static std::optional<QByteArray> valueOf(const QByteArray& name)
    {
        return qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData())) : std::nullopt;
    }
    static void set(const QByteArray& name, const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }

    // In the reverse order of setting, so that a name given twice ends as it began.
    QList<QPair<QByteArray, std::optional<QByteArray>>> previous_;
};

}  // namespace testing_support
