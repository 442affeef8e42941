#!/usr/bin/env python3
# Start-up and idle figures of the program under Xvfb:
#   - launch to the main window's first paint, median of N runs, beside a bare Qt window of the
#     same size built by the same build (bench/bare_window.cpp), the two taking turns; both
#     print the moment of their first paint on the monotonic clock and quit right after it
#     (the program when TESSAROO_EXIT_AFTER_FIRST_PAINT is set),
#   - CPU used over 10 s with the main window shown and nothing happening.
# Usage: bench/startup.py BUILD_DIR [runs] [--stopped-scheduler DIR]
#   --stopped-scheduler DIR: the private test scheduler started in DIR by
#   scripts/cups-test-printer.sh is used and stopped (SIGSTOP) for the launches, then resumed.
import os, signal, statistics, subprocess, sys, time

args = [a for a in sys.argv[1:] if not a.startswith("--")]
build = args[0] if args else "build"
runs = int(args[1]) if len(args) > 1 else 20
scheduler_dir = None
if "--stopped-scheduler" in sys.argv:
    scheduler_dir = sys.argv[sys.argv.index("--stopped-scheduler") + 1]
    args.remove(scheduler_dir) if scheduler_dir in args else None
program = os.path.join(build, "tessaroo")
bare = os.path.join(build, "bench", "bare_window")
if not os.path.exists(bare):
    bare = os.path.join(build, "bare_window")

# A display of its own: other benchmarks may run at the same time.
read_fd, write_fd = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24"],
                        pass_fds=[write_fd], stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
os.close(write_fd)
display = os.read(read_fd, 64).decode().strip()
env = dict(os.environ, DISPLAY=":" + display, QT_QPA_PLATFORM="xcb")

scheduler_pid = None
if scheduler_dir:
    with open(os.path.join(scheduler_dir, "env")) as f:
        for line in f:
            if line.startswith("export CUPS_SERVER="):
                env["CUPS_SERVER"] = line.split("=", 1)[1].strip().strip("'")
    with open(os.path.join(scheduler_dir, "scheduler.pid")) as f:
        scheduler_pid = int(f.read())
    os.kill(scheduler_pid, signal.SIGSTOP)


def first_paint_ms(command):
    """Launch to first paint, and launch to the end of the process, in ms."""
    start = time.monotonic_ns()
    proc = subprocess.Popen([command], env=dict(env, TESSAROO_EXIT_AFTER_FIRST_PAINT="1"),
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out, _ = proc.communicate(timeout=120)
    ended = time.monotonic_ns()
    painted = next(int(l.split()[1]) for l in out.splitlines() if l.startswith("first-paint-ns"))
    return (painted - start) / 1e6, (ended - start) / 1e6


try:
    ours, reference, ours_end = [], [], []
    for i in range(runs + 2):
        paint, end = first_paint_ms(program)
        base, _ = first_paint_ms(bare)
        if i >= 2:  # the first runs warm the file cache
            ours.append(paint)
            ours_end.append(end)
            reference.append(base)
    m, r = statistics.median(ours), statistics.median(reference)
    print(f"launch to first paint: Tessaroo median {m:.0f} ms (min {min(ours):.0f}, "
          f"max {max(ours):.0f}); bare Qt window median {r:.0f} ms (min {min(reference):.0f}, "
          f"max {max(reference):.0f}); ratio {m / r:.2f} over {runs} runs each"
          + (" with the scheduler stopped" if scheduler_pid else ""))
    print(f"launch to the end of the process: Tessaroo median {statistics.median(ours_end):.0f} ms"
          f", max {max(ours_end):.0f} ms")

    if not scheduler_pid:
        proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        time.sleep(3)  # past the splash window

        def cpu_seconds():
            # Nanosecond run time of every thread (the tick counts of /proc/PID/stat are too
            # coarse for an idle program).
            total = 0
            for task in os.listdir(f"/proc/{proc.pid}/task"):
                with open(f"/proc/{proc.pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            return total / 1e9

        def rss_kb():
            with open(f"/proc/{proc.pid}/status") as f:
                return next(int(l.split()[1]) for l in f if l.startswith("VmRSS"))
        before = cpu_seconds()
        time.sleep(10)
        used = cpu_seconds() - before
        print(f"idle: {used * 1000:.1f} ms of CPU in 10 s = {used * 10:.3f} % of a core; "
              f"resident {rss_kb() / 1024:.0f} MB")
        proc.terminate()
        proc.wait()
finally:
    if scheduler_pid:
        os.kill(scheduler_pid, signal.SIGCONT)
    xvfb.terminate()
