// What each of the window's buttons does: the one place where a click meets its command, for
// both front-ends. A front-end passes on the layout id of the control clicked.
#pragma once

#include "generate_command.h"
#include "row_reordering.h"

namespace kavrena {

class WindowCommands {
public:
    WindowCommands(ToggleList& rows, WholeFileWriter& writer, InformationBox& box,
                   RunDirectory runDirectory);

    // Runs the command of the control with that layout id; false for a control that has none.
    bool clicked(int controlId);

private:
    GenerateCommand generate_;
    RowReordering reordering_;
};

} // namespace kavrena
