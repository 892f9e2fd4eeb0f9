/*
 * Routes a clicked control's layout id to the generate or reordering command, both built once over
 * the same rows.
 */
#include "window_commands.h"

#include "main_window_layout.h"

#include <utility>

namespace kavrena {

WindowCommands::WindowCommands(ToggleList& rows, WholeFileWriter& writer, InformationBox& box,
                               RunDirectory runDirectory)
    : generate_(rows, writer, box, std::move(runDirectory))
    , reordering_(rows, box) {}

bool WindowCommands::clicked(int controlId) {
    // Any id matching none of the three buttons returns false without running anything.
    if (controlId == layout::按钮_生成.id)
        generate_.execute();
    else if (controlId == layout::按钮_上移.id)
        reordering_.moveSelectionUp();
    else if (controlId == layout::按钮_下移.id)
        reordering_.moveSelectionDown();
    else
        return false;
    return true;
}

} // namespace kavrena
