#!/bin/sh
# Run by the simulated printers for each job they print (ippeveprinter -c): keeps the job's
# attributes, as the printer received them, beside the document it keeps (-k). The file takes
# its name only once complete, so that a test never reads it half-written.
#   keep-job.sh DOCUMENT
env | grep -E '^(IPP_|CONTENT_TYPE=)' | LC_ALL=C sort >"$1.attributes.part"
mv "$1.attributes.part" "$1.attributes"
