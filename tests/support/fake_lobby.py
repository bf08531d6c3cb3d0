#!/usr/bin/env python3
"""A small lobby server for the lobby client's tests.

HTTP side: answers the "?ACTION=" requests on any path with the counted lists and texts the
test sets (a private area's key arrives in the X-Lobby-Key header), registers tables announced with CREATE under the caller's address and keeps a log of
every request. Relay side: on the relay port + 1 it answers lobby requests sent as 244-byte
records of kind 10 with one reply record per list entry and an "END" record. On the relay port
itself it holds the relayed tables: a JOINREQ whose number is -1 opens a table in the room it
names (listed in that room's games under its number), any other number joins that table; seats
go in join order (JOINRESP), every seated player then gets the table's seats in a game
information record with data[0] 7 (which asks the acting host for its game information and
every player for its own), and what a player sends goes on as a host would relay it: chat lines
and information to everybody, the sender included, everything else to the others.

Started with no arguments it binds free loopback ports and prints one line,
"PORTS <http> <relay>", then serves until it is killed or asked for /_quit.

Control (plain GET on the HTTP port):
  /_set?<key>=<value>   keys: serverlist, state, state2, rooms, games (extra game rows),
                        ip, silent (1: accept and answer nothing), delay (ms before each answer);
                        clearlog empties the log
  /_send?<fields>       one record to every player at a relayed table: magic, kind, sub, route,
                        valueA, text, sender, and data as "index:value,..."
  /_tables              the relayed tables, one line each: "<number> <room> <seats>"
  /_log                 every request so far, one per line
  /_quit                ends the server
"""
import socket
import struct
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

RECORD = 244
lock = threading.Lock()
config = {
    "serverlist": None,  # None: one HTTP entry naming this server
    "state": "OK",
    "state2": "",
    "rooms": "Lounge|1|||Plaudern|#Turnier|2|||Ernst|x#",
    "games": "",
    "ip": None,
    "silent": "0",
    "delay": "0",
}
log = []
games = {}  # (room text, private key or None) -> {address: description}
tables = {}  # relayed table number -> {"room", "name", "seats": {seat: socket}}
next_table = [7]
http_port = 0
relay_port = 0


def answer(action, params, client, relay=False, key=None):
    """The reply body of one lobby request, without the request number. Over the relay a table is
    listed once a player opens it there, not when it is announced. A table announced with a private
    area's key is listed only to game-list requests with the same key; one announced without a key
    only to requests without one."""
    action = action.upper()
    if action == "GET_SERVERLIST":
        if config["serverlist"] is not None:
            return 1, config["serverlist"]
        return 1, "http://127.0.0.1:%d/lobby|0|9|%d|Testlobby/Z|#" % (http_port, relay_port)
    if action == "GET_STATE":
        return 5, config["state"]
    if action == "GET_STATE2":
        return 12, config["state2"]
    if action == "GET_ROOMLIST":
        return 2, config["rooms"]
    if action == "GET_GAMELIST":
        room = params.get("PARAM1", "")
        rows = "".join("%s|0|0|0|%s|#" % (a, d) for a, d in games.get((room.split("!")[0], key), {}).items())
        rows += "".join("%d|0|0|0|%s~%d/2|#" % (n, t["name"], len(t["seats"]))
                        for n, t in sorted(tables.items()) if t["room"] == room.split("!")[0])
        return 3, rows + config["games"]
    if action == "CREATE":
        room = params.get("PARAM1", "")
        if not relay:
            games.setdefault((room, key), {})[client] = "Tisch von " + client
        return 6, ""
    if action == "CLOSE":
        if params.get("PARAM1") == "1":
            for table in games.values():
                table.pop(client, None)
        return 7, ""
    if action == "IPREFRESH":
        return 0, "ok"
    if action == "GET_IP":
        return 4, config["ip"] if config["ip"] is not None else client
    return 0, ""


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def reply(self, body):
        data = body.encode("cp1252", "replace")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(parts.query, keep_blank_values=True, encoding="cp1252")
        params = {k.upper(): v[0] for k, v in query.items()}
        if parts.path == "/_set":
            with lock:
                for k, v in params.items():
                    if k == "CLEARLOG":
                        log.clear()
                    else:
                        config[k.lower()] = v
            return self.reply("ok")
        if parts.path == "/_send":
            send_to_tables(params)
            return self.reply("ok")
        if parts.path == "/_tables":
            with lock:
                lines = ["%d %s %s" % (n, t["room"], ",".join(str(k) for k in sorted(t["seats"])))
                         for n, t in sorted(tables.items())]
            return self.reply("\n".join(lines))
        if parts.path == "/_log":
            with lock:
                return self.reply("\n".join(log))
        if parts.path == "/_quit":
            self.reply("bye")
            threading.Thread(target=self.server.shutdown).start()
            return
        key = self.headers.get("X-Lobby-Key")
        with lock:
            # A private area's key comes in its header, percent-encoded; the log shows it after the path.
            log.append(self.path + (" key=" + key if key else ""))
            silent = config["silent"] == "1"
            delay = int(config["delay"] or 0)
        if delay:
            time.sleep(delay / 1000.0)
        if silent:
            time.sleep(60)
            return
        with lock:
            number, body = answer(params.get("ACTION", ""), params, self.client_address[0],
                                  key=urllib.parse.unquote(key, encoding="cp1252") if key else None)
        self.reply("%d|%s" % (number, body) if number else body)


def read_text(b, offset, width):
    n = min(b[offset], width)
    return b[offset + 1:offset + 1 + n].decode("cp1252", "replace")


def make_record(kind, sub, text, sender="<relay>", value_a=0, route=5, data=None, magic=12345, origin=5):
    b = bytearray(RECORD)
    struct.pack_into("<i", b, 0, magic)
    b[4] = kind
    b[5] = origin
    b[6] = route
    b[7] = sub & 255
    for i, v in (data or {}).items():
        b[8 + i] = v & 255
    struct.pack_into("<i", b, 28, value_a)
    t = text.encode("cp1252", "replace")[:184]
    b[36] = len(t)
    b[37:37 + len(t)] = t
    s = sender.encode("cp1252", "replace")[:18]
    b[221] = len(s)
    b[222:222 + len(s)] = s
    struct.pack_into("<i", b, 240, 54321)
    return bytes(b)


ACTIONS = {1: "GET_SERVERLIST", 2: "GET_ROOMLIST", 3: "GET_GAMELIST", 4: "GET_IP", 5: "GET_STATE",
           6: "CREATE", 7: "CLOSE", 8: "IPREFRESH", 12: "GET_STATE2"}


def serve_relay_lobby(conn, client):
    try:
        data = b""
        while len(data) < RECORD:
            chunk = conn.recv(RECORD - len(data))
            if not chunk:
                return
            data += chunk
        sub = data[7]
        text = read_text(data, 36, 184)
        sender = read_text(data, 221, 18)
        action = ACTIONS.get(sub, "")
        # The record's text is the 5-character game id followed by PARAM1.
        params = {"PARAM1": text[5:]} if len(text) > 5 else {}
        with lock:
            log.append("relay %s PARAM1=%s LOCAL=%d sender=%s" % (action, params.get("PARAM1", ""), data[8], sender))
            number, body = answer(action, params, client, relay=True)
        rows = [r for r in body.split("#") if r] if body else []
        out = b"".join(make_record(10, sub, r) for r in rows)
        out += make_record(10, sub, "END")
        conn.sendall(out)
    finally:
        conn.close()


send_lock = threading.Lock()  # records to one player never interleave


def send_quietly(conn, data):
    try:
        with send_lock:
            conn.sendall(data)
    except OSError:
        pass


def seat_record(number):
    """The table's seats as a game information text, asking for everybody's information."""
    t = tables[number]
    seats = "".join("200" if k in t["seats"] else "400" for k in range(1, 9))
    return make_record(7, 1, "00000000" + seats, route=0, data={0: 7}, origin=4)


def tell_table(number):
    with lock:
        if number not in tables:
            return
        record = seat_record(number)
        conns = list(tables[number]["seats"].values())
    for c in conns:
        send_quietly(c, record)


def send_to_tables(params):
    data = {}
    for part in filter(None, params.get("DATA", "").split(",")):
        i, v = part.split(":")
        data[int(i)] = int(v)
    record = make_record(int(params.get("KIND", "11")), int(params.get("SUB", "0")), params.get("TEXT", ""),
                         sender=params.get("SENDER", "<relay>"), value_a=int(params.get("VALUEA", "0")),
                         route=int(params.get("ROUTE", "0")), data=data,
                         magic=int(params.get("MAGIC", "12345")))
    with lock:
        conns = [c for t in tables.values() for c in t["seats"].values()]
    for c in conns:
        send_quietly(c, record)


def read_record(conn):
    data = b""
    while len(data) < RECORD:
        chunk = conn.recv(RECORD - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def serve_relay_table(conn, client):
    number, seat = None, 0
    try:
        while True:
            data = read_record(conn)
            if data is None:
                return
            kind, sub = data[4], data[7]
            if kind == 1 and number is None:
                wanted, room = struct.unpack_from("<ii", data, 28)
                name = read_text(data, 36, 184)
                with lock:
                    log.append("relay JOIN %d room %d by %s" % (wanted, room, name))
                    if wanted == -1:
                        wanted = next_table[0]
                        next_table[0] += 1
                        tables[wanted] = {"room": str(room), "name": name, "seats": {}}
                    table = tables.get(wanted)
                    free = [k for k in range(1, 9) if table is not None and k not in table["seats"]]
                    if free:
                        number, seat = wanted, free[0]
                        table["seats"][seat] = conn
                if number is None:
                    send_quietly(conn, make_record(2, 2, "Teilnahme nicht m\xf6glich. Kein Spielerplatz frei.",
                                                   route=2, origin=4))
                    return
                send_quietly(conn, make_record(2, 1, "Teilnahme erfolgreich, Spielernr.:%d" % seat, route=2,
                                               data={0: seat}, origin=4))
                tell_table(number)
                continue
            if number is None or kind in (1, 9, 10):
                continue
            # As a host relays: chat lines and information (but time limits) to everybody, the rest
            # to the others.
            everybody = kind == 0 or (kind == 7 and sub != 5)
            out = bytearray(data)
            out[6] = 0 if everybody else 1
            with lock:
                conns = [c for k, c in tables[number]["seats"].items() if everybody or k != seat]
            for c in conns:
                send_quietly(c, bytes(out))
    except OSError:
        pass
    finally:
        conn.close()
        if number is not None:
            with lock:
                tables[number]["seats"].pop(seat, None)
                empty = not tables[number]["seats"]
                if empty:
                    del tables[number]
            if not empty:
                tell_table(number)


def accept_loop(listener, handler):
    while True:
        try:
            conn, addr = listener.accept()
        except OSError:
            return
        threading.Thread(target=handler, args=(conn, addr[0]), daemon=True).start()


def main():
    global http_port, relay_port
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    http_port = server.server_address[1]
    # The relay takes two neighbouring ports: the table's, and the lobby requests' one above it.
    for _ in range(50):
        table = socket.socket()
        table.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        table.bind(("127.0.0.1", 0))
        port = table.getsockname()[1]
        lobby = socket.socket()
        lobby.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            lobby.bind(("127.0.0.1", port + 1))
        except OSError:
            table.close()
            lobby.close()
            continue
        break
    else:
        sys.exit("no free pair of ports")
    relay_port = port
    lobby.listen(16)
    table.listen(16)
    threading.Thread(target=accept_loop, args=(lobby, serve_relay_lobby), daemon=True).start()
    threading.Thread(target=accept_loop, args=(table, serve_relay_table), daemon=True).start()
    print("PORTS %d %d" % (http_port, relay_port), flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
