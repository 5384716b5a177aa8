# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""Runs a command and writes the user and system CPU seconds it used to a file.

    rusage.py CPU_FILE COMMAND [ARG...]

The command's output and exit status pass through unchanged."""
import os
import sys


def main():
    cpu_file, command = sys.argv[1], sys.argv[2:]
    pid = os.fork()
    if pid == 0:
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    with open(cpu_file, "w") as out:
        out.write(f"{usage.ru_utime:.6f} {usage.ru_stime:.6f}\n")
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
