#!/usr/bin/env python3
"""Records what a FlightGear started by scripts/fgfs-run sends: the first SECONDS of datagrams
that arrive on UDP_PORT, one a line, into FILE.

    tests/flightgear/record_stream.py UDP_PORT SECONDS FILE
"""
import os
import socket
import sys
import time

port, seconds, path = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
listener.bind(("127.0.0.1", port))
lines = []
first = None
while first is None or time.monotonic() - first < seconds:
    datagram, _ = listener.recvfrom(4096)
    first = first or time.monotonic()
    lines.append(datagram.decode("ascii").rstrip("\n") + "\n")
with open(path + ".tmp", "w") as out:
    out.writelines(lines)
os.replace(path + ".tmp", path)
print(f"{len(lines)} datagrams in {seconds} s into {path}")
