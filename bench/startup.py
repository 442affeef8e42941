#!/usr/bin/env python3
# Start-up and idle figures of the program under Xvfb:
#   - launch to the main window's first paint (median of N runs; the program quits right after
#     its first paint when TESSAROO_EXIT_AFTER_FIRST_PAINT is set),
#   - CPU used over 10 s with the main window shown and nothing happening.
# Usage: bench/startup.py BUILD_DIR [runs]   (needs Xvfb; starts its own display :97)
import os, statistics, subprocess, sys, time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
program = os.path.join(build, "tessaroo")
xvfb = subprocess.Popen(["Xvfb", ":97", "-screen", "0", "1280x1024x24"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1)
env = dict(os.environ, DISPLAY=":97", QT_QPA_PLATFORM="xcb")
try:
    times = []
    for _ in range(runs + 2):
        start = time.perf_counter()
        subprocess.run([program], env=dict(env, TESSAROO_EXIT_AFTER_FIRST_PAINT="1"),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times.append((time.perf_counter() - start) * 1000)
    times = times[2:]  # the first runs warm the file cache
    print(f"launch to first paint: median {statistics.median(times):.0f} ms, "
          f"min {min(times):.0f} ms, max {max(times):.0f} ms over {runs} runs")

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
    xvfb.terminate()
