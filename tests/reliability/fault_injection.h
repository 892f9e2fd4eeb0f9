// The door between a program under test and the fault-injecting shim preloaded into it.
// Without the shim the functions are absent and nothing is injected.
#pragma once

extern "C" {
// From the next call on, counts the file-system calls this process makes and fails the
// n-th one (1-based) with the given errno; 0 counts without failing.
void kavrena_faults_arm(int failAt, int error) __attribute__((weak));
// Stops counting and gives the number of calls counted since arming.
int kavrena_faults_disarm() __attribute__((weak));
// 1 when the failed call came after the save's rename had gone through: the new file is then in
// place, though the save could not make it last.
int kavrena_faults_struck_after_rename() __attribute__((weak));
// 1 when the failed call was one that takes written data to the disk: a sync, or the close of a
// file the program created.
int kavrena_faults_struck_durability() __attribute__((weak));
// While on, writes are interrupted and short in turn, as a system may make them without any
// fault: a save must go on until all is written.
void kavrena_faults_chop_writes(int on) __attribute__((weak));
}
