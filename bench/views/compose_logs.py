#!/usr/bin/env python3
"""Writes logs of a made-up drive, composed from the file formats, for looking at
the log viewer and for measuring it: an own log text file (version 5.0, 15
columns, CR LF) and an outside logger's six-column .mdl log.

    compose_logs.py log RECORDS OUT.log
    compose_logs.py mdl RECORDS OUT.mdl

The drive idles, pulls through the gears at full throttle, shifts, cruises and
slows down again, in a cycle of 900 records; the values stay inside what the unit
logs (rpm 800..6900, boost -0.7..1.35 bar, AFR 10.8..15.5).
"""
import math
import sys

HEADER = ("  RPM     BOOST     THROTTLE   MAFIn     MAFOut    FuelCorr    TEMP      AFR     SPEED    "
          "INJ.DUTY  KNOCK  FLAGS   LOAD    IGN   WGDuty\r\n")


def drive(i):
    """The engine's state at record i: a pull through three gears, a cruise, a stop."""
    t = i % 900
    gear_ratio = [0, 118.0, 72.0, 50.0, 38.0]
    if t < 60:  # idle
        rpm, throttle, speed = 820 + 30 * math.sin(i * 0.7), 0.0, 0.0
    elif t < 480:  # pull: each gear from 2,500 to 6,800 rpm in 140 records
        g = 1 + (t - 60) // 140
        frac = ((t - 60) % 140) / 140.0
        rpm = 2500 + 4300 * frac
        throttle = 100.0 if frac > 0.04 else 30.0
        speed = rpm / gear_ratio[g]
    elif t < 760:  # cruise in fourth
        rpm = 2600 + 150 * math.sin(t * 0.05)
        throttle = 18 + 4 * math.sin(t * 0.05)
        speed = rpm / gear_ratio[4]
    else:  # coast down
        frac = (t - 760) / 140.0
        rpm = 2600 - 1750 * frac
        throttle = 0.0
        speed = max(0.0, (rpm / gear_ratio[4]) * (1 - frac))
    load = throttle / 100.0
    boost = -0.65 + 2.0 * load * min(1.0, max(0.0, (rpm - 2200) / 2500.0))
    boost = min(boost, 1.35)
    maf_in = 0.9 + 3.6 * min(1.0, (rpm / 7000.0) * (0.25 + 0.75 * load) * 1.3)
    maf_out = maf_in * (0.97 + 0.02 * math.sin(i * 0.01))
    afr = 14.7 - 3.6 * load + 0.3 * math.sin(i * 0.9)
    inj_duty = min(95.0, 2.0 + 80.0 * load * rpm / 6800.0 + 4.0 * (1 - load))
    knock = 0.25 + 0.1 * math.sin(i * 1.3) + (1.1 if (i * 7919) % 997 == 0 else 0.0)
    fuel_corr = 8.0 * load - 3.0 + 2.0 * math.sin(i * 0.02)
    temperature = 28 + int(12 * load) + int(4 * math.sin(i * 0.003))
    flags = (1 if rpm > 3000 else 0) | (2 if boost > 0.5 else 0) | (4 if throttle > 90 else 0)
    ecu_load = int(20 + 160 * load * rpm / 6800.0)
    ignition = 34.0 - 18.0 * load + 2.0 * math.sin(i * 0.4)
    wg_duty = 60.0 * load if boost > 0.8 else 0.0
    return dict(rpm=int(rpm), boost=boost, throttle=throttle, maf_in=maf_in, maf_out=maf_out, fuel_corr=fuel_corr,
                temperature=temperature, afr=afr, speed=int(speed), inj_duty=inj_duty, knock=knock, flags=flags,
                ecu_load=ecu_load, ignition=ignition, wg_duty=wg_duty)


def write_log(records, out):
    with open(out, "w", newline="") as f:
        f.write("CORVANE_LOG_FILE_Ver 5.0\r\n")
        f.write(HEADER)
        for i in range(records):
            d = drive(i)
            f.write("%5d     %1.2f       %1.2f      %1.2f       %1.2f        %4.0f     %3d    %2.2f       "
                    "%3d         %3.1f   %1.2f    %3d    %3d  %3.2f      %3.1f  \r\n"
                    % (d["rpm"], d["boost"], d["throttle"], d["maf_in"], d["maf_out"], d["fuel_corr"],
                       d["temperature"], d["afr"], d["speed"], d["inj_duty"], d["knock"], d["flags"],
                       d["ecu_load"], d["ignition"], d["wg_duty"]))


def write_mdl(records, out):
    """Columns: injector duty, absolute pressure in kPa, rpm, ignition, air flow in
    tenths, throttle."""
    with open(out, "w", newline="") as f:
        for i in range(records):
            d = drive(i)
            f.write("%.1f %.1f %d %.1f %d %.1f\n" % (d["inj_duty"] / 2.0, (d["boost"] + 1.0) * 100.0, d["rpm"],
                                                     d["ignition"], int(d["maf_in"] * 40), d["throttle"]))


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("log", "mdl"):
        sys.exit(__doc__)
    (write_log if sys.argv[1] == "log" else write_mdl)(int(sys.argv[2]), sys.argv[3])
