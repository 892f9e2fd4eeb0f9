// What a replaced file carried that its replacement keeps, as cp -p and editors keep it.
#pragma once

#include <sys/stat.h>

namespace kavrena {

// Gives the new file the earlier file's owner and group where the user may (root always, another
// user only a group of their own), its mode, and its extended attributes, ACL entries among
// them, each read through the earlier file's own descriptor (opened with O_PATH; its status
// taken through it too). What the user may not keep is left as the new file has it.
void keepAttributesOf(int earlierFile, const struct stat& earlier, int newFile);

} // namespace kavrena
