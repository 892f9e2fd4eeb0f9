// What the assistive client (accessibility_client.py) reads of a program, as JSON: each object's
// role, name, states, actions, extents and children.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

namespace kavrena::testing {

// The client's standard output, or nothing when it failed (and the test fails with its error).
std::optional<QByteArray> runAccessibilityClient(const QProcessEnvironment& session,
                                                 const QStringList& arguments);

// The first object of the tree with this role whose name is given, or any name when none is;
// empty when there is none.
QJsonObject findAccessible(const QJsonObject& tree, const QString& role, const QString& name = {});

QStringList jsonStrings(const QJsonValue& array);

} // namespace kavrena::testing
