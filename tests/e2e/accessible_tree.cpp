/*
 * Runs the assistive client as a child process in the given session's environment and hands back
 * its standard output, and walks the JSON tree it prints to find objects and read string arrays.
 */
#include "accessible_tree.h"

#include "x_session.h"

#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

namespace kavrena::testing {

std::optional<QByteArray> runAccessibilityClient(const QProcessEnvironment& session,
                                                 const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(session);
    process.start(KAVRENA_SYSTEM_PYTHON, QStringList{KAVRENA_ACCESSIBILITY_CLIENT} + arguments);
    // A timeout or a non-zero exit records a non-fatal test failure with the client's error and
    // returns nothing, so callers using value_or go on with an empty tree.
    if (!process.waitForFinished(2 * kPatienceMs) || process.exitCode() != 0) {
        ADD_FAILURE() << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

QJsonObject findAccessible(const QJsonObject& tree, const QString& role, const QString& name) {
    // Depth-first: a node is checked before its children, so an outer match wins over a nested
    // one.
    if (tree["role"].toString() == role && (name.isEmpty() || tree["name"].toString() == name))
        return tree;
    for (const auto& child : tree["children"].toArray()) {
        QJsonObject found = findAccessible(child.toObject(), role, name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QStringList jsonStrings(const QJsonValue& array) {
    QStringList values;
    // A value that is not an array gives an empty list.
    for (const auto& value : array.toArray())
        values.append(value.toString());
    return values;
}

} // namespace kavrena::testing
