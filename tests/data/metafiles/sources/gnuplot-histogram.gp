set terminal emf size 400,300 font "Arial,10"
set output "gnuplot-histogram.emf"
set style data histograms
set style histogram clustered gap 1
set style fill pattern 2 border -1
set boxwidth 0.9
set yrange [0:*]
set key top left
$data << EOD
A 3 5 2
B 4 2 6
C 6 4 3
EOD
plot $data using 2:xtic(1) title "one" fs pattern 1, '' using 3 title "two" fs pattern 2, '' using 4 title "three" fs pattern 4
