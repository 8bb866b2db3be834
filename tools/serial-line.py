#!/usr/bin/env python3
"""A serial line between two COM ports of one Wine prefix, for the tests.

    serial-line.py <prefix> <near port> <far port> <ready file>

Makes two pseudo-terminal pairs and relays every byte between their master
ends, so that what a program writes to one port's slave arrives at the other
port's slave, as over a null-modem cable. The prefix's dosdevices/com<near>
and com<far> are pointed at the two slaves (Wine opens \\\\.\\COMn there),
and the ready file then names them. The line belongs to this prefix alone:
every run and every desk makes its own pairs.

Bytes that nobody reads are dropped once a side's buffer is full, as on a
cable with nothing at its end: the relay never blocks. It ends when killed
or when the prefix is removed.
"""
import errno
import os
import select
import sys
import tty


def link(prefix, port, target):
    path = os.path.join(prefix, "dosdevices", "com%d" % port)
    temp = path + ".new"
    try:
        os.unlink(temp)
    except FileNotFoundError:
        pass
    os.symlink(target, temp)
    os.replace(temp, path)


def main():
    if len(sys.argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    prefix, near, far, ready = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    pairs = []
    for _ in range(2):
        master, slave = os.openpty()
        # Raw both ways: no echo, no line editing, every byte as it is.
        tty.setraw(slave)
        os.set_blocking(master, False)
        # The slave stays open here, so that the master never reads a hang-up
        # while no program has the port open.
        pairs.append((master, slave, os.ttyname(slave)))
    link(prefix, near, pairs[0][2])
    link(prefix, far, pairs[1][2])
    with open(ready + ".new", "w") as out:
        out.write("com%d %s\ncom%d %s\n" % (near, pairs[0][2], far, pairs[1][2]))
    os.replace(ready + ".new", ready)

    other = {pairs[0][0]: pairs[1][0], pairs[1][0]: pairs[0][0]}
    while os.path.isdir(prefix):
        readable, _, _ = select.select(list(other), [], [], 2.0)
        for master in readable:
            try:
                data = os.read(master, 4096)
            except OSError as error:
                if error.errno in (errno.EAGAIN, errno.EIO):
                    continue
                raise
            try:
                os.write(other[master], data)
            except OSError as error:
                # A full side drops what does not fit.
                if error.errno not in (errno.EAGAIN, errno.EIO):
                    raise
    return 0


if __name__ == "__main__":
    sys.exit(main())
