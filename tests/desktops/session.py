"""A private place for one desktop: its own mount, network and process
namespaces, a /tmp of its own, and an unprivileged user to run the
compositor, the demo and the tools as.

Compositors start their XWayland on the lowest free display number and
cannot be told another; in a network namespace of its own (abstract
sockets are per namespace) and with its own /tmp (the socket files), its
":0" collides with no other X server on the machine. The process namespace
ends everything started inside when the desktop's test ends, however it
ends. Creating the namespaces needs root; as another user the X11 desktops
run without them (their Xvfb picks a free display itself) and the Wayland
ones are skipped.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

INSIDE = "LIGHTSOURCE_DESKTOP_ROOT"
NOBODY = 65534
SKIPPED = 77  # ctest's skip code
# Bounds against a hang, not measures of speed.
START_LIMIT_S = 30.0


class Failure(Exception):
    pass


class Skipped(Exception):
    pass


def enter_private_namespace(argv):
    """Runs this script again inside new namespaces (when root and not yet
    inside) and exits with its code; returns when already inside or when
    the namespaces cannot be had."""
    if os.environ.get(INSIDE) or os.geteuid() != 0 or shutil.which("unshare") is None:
        return
    root = tempfile.mkdtemp(prefix="lightsource-desktop-")
    os.chmod(root, 0o1777)
    env = dict(os.environ, **{INSIDE: root})
    try:
        code = subprocess.call(["unshare", "--mount", "--net", "--pid", "--fork", "--kill-child",
                                "--mount-proc", sys.executable] + argv, env=env)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    sys.exit(code)


def outer_tmp_entries(paths):
    """The names in the outer /tmp that the given paths lead into (a checkout
    or a build folder there), which the namespace's own /tmp would hide."""
    names = set()
    for path in paths:
        parts = os.path.realpath(path).split(os.sep)
        if len(parts) > 2 and parts[0] == "" and parts[1] == "tmp" and parts[2]:
            names.add(parts[2])
    return sorted(names)


def mount_private_tmp(private, keep):
    """Puts the folder made for the namespace over /tmp, with each of the
    outer /tmp's entries in keep bound at its own place inside it."""
    for name in keep:
        inside = os.path.join(private, name)
        os.makedirs(inside, exist_ok=True)
        subprocess.run(["mount", "--bind", os.path.join("/tmp", name), inside], check=True)
    # Recursive, so that the entries kept come along.
    subprocess.run(["mount", "--rbind", private, "/tmp"], check=True)


class Session:
    """The desktop's /tmp, its user and the commands run as that user."""

    def __init__(self):
        private = os.environ.get(INSIDE)
        self.private = bool(private)
        if private:
            # The namespace's /tmp is the folder made for it outside.
            keep = outer_tmp_entries([os.getcwd()] + [arg for arg in sys.argv if os.path.isabs(arg)])
            mount_private_tmp(private, [name for name in keep if not private.startswith("/tmp/" + name)])
            self.outside_tmp = private
            self.tmp = "/tmp"
        else:
            self.tmp = tempfile.mkdtemp(prefix="lightsource-desktop-")
            self.outside_tmp = self.tmp
        self.as_nobody = os.geteuid() == 0
        self.home = self.folder("home")
        self.runtime = self.folder("run", mode=0o700)
        self.processes = []

    def folder(self, name, mode=0o755):
        path = os.path.join(self.tmp, name)
        os.makedirs(path, exist_ok=True)
        if self.as_nobody:
            os.chown(path, NOBODY, NOBODY)
        os.chmod(path, mode)
        return path

    def env(self, **extra):
        """A plain environment for the desktop's user, with extra set and
        names given None left out."""
        env = {"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime, "PATH": "/usr/bin:/bin",
               "LANG": "C.UTF-8", "TMPDIR": self.tmp}
        for name, value in extra.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def command(self, args):
        if self.as_nobody:
            return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + list(args)
        return list(args)

    def spawn(self, args, env, log=None, **options):
        """Starts a process as the desktop's user; it is ended with the
        session. log: a file name in the session's /tmp for its output."""
        if log is not None:
            out = open(os.path.join(self.tmp, log), "ab")
            options.setdefault("stdout", out)
            options.setdefault("stderr", subprocess.STDOUT)
        process = subprocess.Popen(self.command(args), env=env, **options)
        self.processes.append(process)
        return process

    def run(self, args, env, check=True, timeout=START_LIMIT_S, **options):
        try:
            result = subprocess.run(self.command(args), env=env, capture_output=True, timeout=timeout,
                                    **options)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end within %.0f s" % (" ".join(args), timeout))
        if check and result.returncode != 0:
            raise Failure("%s failed (%d): %s" % (" ".join(args), result.returncode,
                                                  result.stderr.decode(errors="replace").strip()))
        return result

    def log_tail(self, log, lines=15):
        try:
            with open(os.path.join(self.tmp, log), errors="replace") as text:
                return "".join(text.readlines()[-lines:])
        except OSError:
            return ""

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        deadline = time.monotonic() + 5
        for process in reversed(self.processes):
            try:
                process.wait(timeout=max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if not self.private:
            shutil.rmtree(self.tmp, ignore_errors=True)


def wait_for(what, test, limit=START_LIMIT_S, every=0.05):
    """test() until it gives something true, which is returned; Failure
    naming what at the limit."""
    deadline = time.monotonic() + limit
    while True:
        got = test()
        if got:
            return got
        if time.monotonic() > deadline:
            raise Failure("%s: not within %.0f s" % (what, limit))
        time.sleep(every)


def start_xvfb(session, size, log="xvfb.log"):
    """An Xvfb of one screen of size, on a display it picks; its name."""
    read_end, write_end = os.pipe()
    session.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % size,
                   "-nolisten", "tcp", "-noreset"], session.env(), log=log, pass_fds=(write_end,))
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                raise Failure("Xvfb did not start: %s" % session.log_tail(log))
            number += chunk
    return ":" + number.decode().strip()
