#!/bin/sh
# Run by the simulated printers for each job they print (ippeveprinter -c): keeps the job's
# attributes, as the printer received them, beside the document it keeps (-k).
#   keep-job.sh DOCUMENT
env | grep -E '^(IPP_|CONTENT_TYPE=)' | LC_ALL=C sort >"$1.attributes"
