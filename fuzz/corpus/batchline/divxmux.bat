
cd "/opt/Kestrava/tmp"
bmptoxsub.exe linkerfile0.txt aXsub0.xsub PALMODE1
divxmux.exe -v (video) "/films/My Film (2001) & co.avi" -a #1 (audio 1) "/films/My Film (2001) & co.avi" -s (Subtitle - en;02) aXsub0.xsub -o "/films/My Film (2001) & co.divx"
pause
