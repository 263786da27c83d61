<resources>
  <resource name="font_main" type="font" space="7" scale="1">
    <texture name="font_main_0"/>
    <symbol char="33" rect="1 1 10 28"/>
    <symbol char="34" rect="12 1 22 28"/>
    <symbol char="35" rect="24 1 42 28"/>
    <symbol char="36" rect="44 1 58 28"/>
    <symbol char="37" rect="60 1 81 28"/>
    <symbol char="38" rect="83 1 100 28"/>
    <symbol char="39" rect="102 1 108 28"/>
    <symbol char="40" rect="110 1 119 28"/>
    <symbol char="41" rect="121 1 130 28"/>
    <symbol char="42" rect="132 1 143 28"/>
    <symbol char="43" rect="145 1 163 28"/>
    <symbol char="44" rect="165 1 172 28"/>
    <symbol char="45" rect="174 1 182 28"/>
    <symbol char="46" rect="184 1 191 28"/>
    <symbol char="47" rect="193 1 201 28" right="-1"/>
    <symbol char="48" rect="203 1 217 28"/>
    <symbol char="49" rect="219 1 233 28"/>
    <symbol char="50" rect="235 1 249 28"/>
    <symbol char="51" rect="251 1 265 28"/>
    <symbol char="52" rect="267 1 281 28"/>
    <symbol char="53" rect="283 1 297 28"/>
    <symbol char="54" rect="299 1 313 28"/>
    <symbol char="55" rect="315 1 329 28"/>
    <symbol char="56" rect="331 1 345 28"/>
    <symbol char="57" rect="347 1 361 28"/>
    <symbol char="58" rect="363 1 370 28"/>
    <symbol char="59" rect="372 1 379 28"/>
    <symbol char="60" rect="381 1 399 28"/>
    <symbol char="61" rect="401 1 419 28"/>
    <symbol char="62" rect="421 1 439 28"/>
    <symbol char="63" rect="441 1 453 28"/>
    <symbol char="64" rect="455 1 477 28"/>
    <symbol char="65" rect="479 1 494 28"/>
    <symbol char="66" rect="496 1 511 28"/>
    <symbol char="67" rect="1 30 16 57"/>
    <symbol char="68" rect="18 30 35 57"/>
    <symbol char="69" rect="37 30 51 57"/>
    <symbol char="70" rect="53 30 66 57"/>
    <symbol char="71" rect="68 30 85 57"/>
    <symbol char="72" rect="87 30 104 57"/>
    <symbol char="73" rect="106 30 112 57"/>
    <symbol char="74" rect="114 30 120 57"/>
    <symbol char="75" rect="122 30 137 57" right="-1"/>
    <symbol char="76" rect="139 30 152 57" right="-1"/>
    <symbol char="77" rect="154 30 173 57"/>
    <symbol char="78" rect="175 30 191 57"/>
    <symbol char="79" rect="193 30 210 57"/>
    <symbol char="80" rect="212 30 225 57"/>
    <symbol char="81" rect="227 30 244 57"/>
    <symbol char="82" rect="246 30 261 57"/>
    <symbol char="83" rect="263 30 277 57"/>
    <symbol char="84" rect="279 30 293 57" right="-1"/>
    <symbol char="85" rect="295 30 311 57"/>
    <symbol char="86" rect="313 30 328 57"/>
    <symbol char="87" rect="330 30 352 57"/>
    <symbol char="88" rect="354 30 369 57"/>
    <symbol char="89" rect="371 30 385 57" right="-1"/>
    <symbol char="90" rect="387 30 402 57"/>
    <symbol char="91" rect="404 30 413 57"/>
    <symbol char="92" rect="415 30 423 57" right="-1"/>
    <symbol char="93" rect="425 30 434 57"/>
    <symbol char="94" rect="436 30 454 57"/>
    <symbol char="95" rect="456 30 468 57" right="-1"/>
    <symbol char="96" rect="470 30 481 57"/>
    <symbol char="97" rect="483 30 496 57"/>
    <symbol char="98" rect="1 59 15 86"/>
    <symbol char="99" rect="17 59 29 86"/>
    <symbol char="100" rect="31 59 45 86"/>
    <symbol char="101" rect="47 59 61 86"/>
    <symbol char="102" rect="63 59 72 86" right="-1"/>
    <symbol char="103" rect="74 59 88 86"/>
    <symbol char="104" rect="90 59 104 86"/>
    <symbol char="105" rect="106 59 112 86"/>
    <symbol char="106" rect="114 59 120 86"/>
    <symbol char="107" rect="122 59 135 86"/>
    <symbol char="108" rect="137 59 143 86"/>
    <symbol char="109" rect="145 59 166 86"/>
    <symbol char="110" rect="168 59 182 86"/>
    <symbol char="111" rect="184 59 197 86"/>
    <symbol char="112" rect="199 59 213 86"/>
    <symbol char="113" rect="215 59 229 86"/>
    <symbol char="114" rect="231 59 241 86" right="-1"/>
    <symbol char="115" rect="243 59 254 86"/>
    <symbol char="116" rect="256 59 265 86"/>
    <symbol char="117" rect="267 59 281 86"/>
    <symbol char="118" rect="283 59 296 86"/>
    <symbol char="119" rect="298 59 316 86"/>
    <symbol char="120" rect="318 59 331 86"/>
    <symbol char="121" rect="333 59 346 86"/>
    <symbol char="122" rect="348 59 360 86"/>
    <symbol char="123" rect="362 59 376 86"/>
    <symbol char="124" rect="378 59 385 86"/>
    <symbol char="125" rect="387 59 401 86"/>
    <symbol char="126" rect="403 59 421 86"/>
    <symbol char="161" rect="423 59 432 86"/>
    <symbol char="162" rect="434 59 448 86"/>
    <symbol char="163" rect="450 59 464 86"/>
    <symbol char="164" rect="466 59 480 86"/>
    <symbol char="165" rect="482 59 496 86"/>
    <symbol char="166" rect="498 59 505 86"/>
    <symbol char="167" rect="1 88 12 115"/>
    <symbol char="168" rect="14 88 25 115"/>
    <symbol char="169" rect="27 88 49 115"/>
    <symbol char="170" rect="51 88 61 115"/>
    <symbol char="171" rect="63 88 76 115"/>
    <symbol char="172" rect="78 88 96 115"/>
    <symbol char="173" rect="98 88 106 115"/>
    <symbol char="174" rect="108 88 130 115"/>
    <symbol char="175" rect="132 88 143 115"/>
    <symbol char="176" rect="145 88 156 115"/>
    <symbol char="177" rect="158 88 176 115"/>
    <symbol char="178" rect="178 88 187 115"/>
    <symbol char="179" rect="189 88 198 115"/>
    <symbol char="180" rect="200 88 211 115"/>
    <symbol char="181" rect="213 88 227 115"/>
    <symbol char="182" rect="229 88 243 115"/>
    <symbol char="183" rect="245 88 252 115"/>
    <symbol char="184" rect="254 88 265 115"/>
    <symbol char="185" rect="267 88 276 115"/>
    <symbol char="186" rect="278 88 288 115"/>
    <symbol char="187" rect="290 88 303 115"/>
    <symbol char="188" rect="305 88 326 115"/>
    <symbol char="189" rect="328 88 349 115"/>
    <symbol char="190" rect="351 88 372 115"/>
    <symbol char="191" rect="374 88 386 115"/>
    <symbol char="192" rect="388 88 403 115"/>
    <symbol char="193" rect="405 88 420 115"/>
    <symbol char="194" rect="422 88 437 115"/>
    <symbol char="195" rect="439 88 454 115"/>
    <symbol char="196" rect="456 88 471 115"/>
    <symbol char="197" rect="473 88 488 115"/>
    <symbol char="198" rect="490 88 511 115"/>
    <symbol char="199" rect="1 117 16 144"/>
    <symbol char="200" rect="18 117 32 144"/>
    <symbol char="201" rect="34 117 48 144"/>
    <symbol char="202" rect="50 117 64 144"/>
    <symbol char="203" rect="66 117 80 144"/>
    <symbol char="204" rect="82 117 88 144"/>
    <symbol char="205" rect="90 117 96 144"/>
    <symbol char="206" rect="98 117 105 144" right="-1"/>
    <symbol char="207" rect="107 117 114 144" right="-1"/>
    <symbol char="208" rect="116 117 133 144"/>
    <symbol char="209" rect="135 117 151 144"/>
    <symbol char="210" rect="153 117 170 144"/>
    <symbol char="211" rect="172 117 189 144"/>
    <symbol char="212" rect="191 117 208 144"/>
    <symbol char="213" rect="210 117 227 144"/>
    <symbol char="214" rect="229 117 246 144"/>
    <symbol char="215" rect="248 117 266 144"/>
    <symbol char="216" rect="268 117 285 144"/>
    <symbol char="217" rect="287 117 303 144"/>
    <symbol char="218" rect="305 117 321 144"/>
    <symbol char="219" rect="323 117 339 144"/>
    <symbol char="220" rect="341 117 357 144"/>
    <symbol char="221" rect="359 117 373 144" right="-1"/>
    <symbol char="222" rect="375 117 388 144"/>
    <symbol char="223" rect="390 117 404 144"/>
    <symbol char="224" rect="406 117 419 144"/>
    <symbol char="225" rect="421 117 434 144"/>
    <symbol char="226" rect="436 117 449 144"/>
    <symbol char="227" rect="451 117 464 144"/>
    <symbol char="228" rect="466 117 479 144"/>
    <symbol char="229" rect="481 117 494 144"/>
    <symbol char="230" rect="1 146 23 173"/>
    <symbol char="231" rect="25 146 37 173"/>
    <symbol char="232" rect="39 146 53 173"/>
    <symbol char="233" rect="55 146 69 173"/>
    <symbol char="234" rect="71 146 85 173"/>
    <symbol char="235" rect="87 146 101 173"/>
    <symbol char="236" rect="103 146 109 173"/>
    <symbol char="237" rect="111 146 118 173" right="-1"/>
    <symbol char="238" rect="120 146 127 173" right="-1"/>
    <symbol char="239" rect="129 146 136 173" right="-1"/>
    <symbol char="240" rect="138 146 151 173"/>
    <symbol char="241" rect="153 146 167 173"/>
    <symbol char="242" rect="169 146 182 173"/>
    <symbol char="243" rect="184 146 197 173"/>
    <symbol char="244" rect="199 146 212 173"/>
    <symbol char="245" rect="214 146 227 173"/>
    <symbol char="246" rect="229 146 242 173"/>
    <symbol char="247" rect="244 146 262 173"/>
    <symbol char="248" rect="264 146 277 173"/>
    <symbol char="249" rect="279 146 293 173"/>
    <symbol char="250" rect="295 146 309 173"/>
    <symbol char="251" rect="311 146 325 173"/>
    <symbol char="252" rect="327 146 341 173"/>
    <symbol char="253" rect="343 146 356 173"/>
    <symbol char="254" rect="358 146 372 173"/>
    <symbol char="255" rect="374 146 387 173"/>
    <symbol char="256" rect="389 146 404 173"/>
    <symbol char="257" rect="406 146 419 173"/>
    <symbol char="258" rect="421 146 436 173"/>
    <symbol char="259" rect="438 146 451 173"/>
    <symbol char="260" rect="453 146 469 173" right="-1"/>
    <symbol char="261" rect="471 146 484 173"/>
    <symbol char="262" rect="486 146 501 173"/>
    <symbol char="263" rect="1 175 13 202"/>
    <symbol char="264" rect="15 175 30 202"/>
    <symbol char="265" rect="32 175 44 202"/>
    <symbol char="266" rect="46 175 61 202"/>
    <symbol char="267" rect="63 175 75 202"/>
    <symbol char="268" rect="77 175 92 202"/>
    <symbol char="269" rect="94 175 106 202"/>
    <symbol char="270" rect="108 175 125 202"/>
    <symbol char="271" rect="127 175 144 202" right="-3"/>
    <symbol char="272" rect="146 175 163 202"/>
    <symbol char="273" rect="165 175 179 202"/>
    <symbol char="274" rect="181 175 195 202"/>
    <symbol char="275" rect="197 175 211 202"/>
    <symbol char="276" rect="213 175 227 202"/>
    <symbol char="277" rect="229 175 243 202"/>
    <symbol char="278" rect="245 175 259 202"/>
    <symbol char="279" rect="261 175 275 202"/>
    <symbol char="280" rect="277 175 291 202"/>
    <symbol char="281" rect="293 175 307 202"/>
    <symbol char="282" rect="309 175 323 202"/>
    <symbol char="283" rect="325 175 339 202"/>
    <symbol char="284" rect="341 175 358 202"/>
    <symbol char="285" rect="360 175 374 202"/>
    <symbol char="286" rect="376 175 393 202"/>
    <symbol char="287" rect="395 175 409 202"/>
    <symbol char="288" rect="411 175 428 202"/>
    <symbol char="289" rect="430 175 444 202"/>
    <symbol char="290" rect="446 175 463 202"/>
    <symbol char="291" rect="465 175 479 202"/>
    <symbol char="292" rect="481 175 498 202"/>
    <symbol char="293" rect="1 204 15 231"/>
    <symbol char="294" rect="17 204 37 231"/>
    <symbol char="295" rect="39 204 54 231"/>
    <symbol char="296" rect="56 204 63 231" right="-1"/>
    <symbol char="297" rect="65 204 72 231" right="-1"/>
    <symbol char="298" rect="74 204 81 231" right="-1"/>
    <symbol char="299" rect="83 204 90 231" right="-1"/>
    <symbol char="300" rect="92 204 99 231" right="-1"/>
    <symbol char="301" rect="101 204 108 231" right="-1"/>
    <symbol char="302" rect="110 204 116 231"/>
    <symbol char="303" rect="118 204 124 231"/>
    <symbol char="304" rect="126 204 132 231"/>
    <symbol char="305" rect="134 204 140 231"/>
    <symbol char="306" rect="142 204 155 231"/>
    <symbol char="307" rect="157 204 169 231"/>
    <symbol char="308" rect="171 204 178 231" right="-1"/>
    <symbol char="309" rect="180 204 187 231" right="-1"/>
    <symbol char="310" rect="189 204 204 231" right="-1"/>
    <symbol char="311" rect="206 204 219 231"/>
    <symbol char="312" rect="221 204 234 231"/>
    <symbol char="313" rect="236 204 249 231" right="-1"/>
    <symbol char="314" rect="251 204 258 231" right="-1"/>
    <symbol char="315" rect="260 204 273 231" right="-1"/>
    <symbol char="316" rect="275 204 281 231"/>
    <symbol char="317" rect="283 204 296 231" right="-1"/>
    <symbol char="318" rect="298 204 307 231" right="-1"/>
    <symbol char="319" rect="309 204 322 231" right="-1"/>
    <symbol char="320" rect="324 204 332 231"/>
    <symbol char="321" rect="334 204 347 231" right="-1"/>
    <symbol char="322" rect="349 204 356 231" right="-1"/>
    <symbol char="323" rect="358 204 374 231"/>
    <symbol char="324" rect="376 204 390 231"/>
    <symbol char="325" rect="392 204 408 231"/>
    <symbol char="326" rect="410 204 424 231"/>
    <symbol char="327" rect="426 204 442 231"/>
    <symbol char="328" rect="444 204 458 231"/>
    <symbol char="329" rect="460 204 478 231"/>
    <symbol char="330" rect="480 204 496 231"/>
    <symbol char="331" rect="1 233 15 260"/>
    <symbol char="332" rect="17 233 34 260"/>
    <symbol char="333" rect="36 233 49 260"/>
    <symbol char="334" rect="51 233 68 260"/>
    <symbol char="335" rect="70 233 83 260"/>
    <symbol char="336" rect="85 233 102 260"/>
    <symbol char="337" rect="104 233 117 260"/>
    <symbol char="338" rect="119 233 143 260"/>
    <symbol char="339" rect="145 233 168 260"/>
    <symbol char="340" rect="170 233 185 260"/>
    <symbol char="341" rect="187 233 197 260" right="-1"/>
    <symbol char="342" rect="199 233 214 260"/>
    <symbol char="343" rect="216 233 226 260" right="-1"/>
    <symbol char="344" rect="228 233 243 260"/>
    <symbol char="345" rect="245 233 255 260" right="-1"/>
    <symbol char="346" rect="257 233 271 260"/>
    <symbol char="347" rect="273 233 284 260"/>
    <symbol char="348" rect="286 233 300 260"/>
    <symbol char="349" rect="302 233 313 260"/>
    <symbol char="350" rect="315 233 329 260"/>
    <symbol char="351" rect="331 233 342 260"/>
    <symbol char="352" rect="344 233 358 260"/>
    <symbol char="353" rect="360 233 371 260"/>
    <symbol char="354" rect="373 233 387 260" right="-1"/>
    <symbol char="355" rect="389 233 398 260"/>
    <symbol char="356" rect="400 233 414 260" right="-1"/>
    <symbol char="357" rect="416 233 425 260"/>
    <symbol char="358" rect="427 233 441 260" right="-1"/>
    <symbol char="359" rect="443 233 452 260"/>
    <symbol char="360" rect="454 233 470 260"/>
    <symbol char="361" rect="472 233 486 260"/>
    <symbol char="362" rect="488 233 504 260"/>
    <symbol char="363" rect="1 262 15 289"/>
    <symbol char="364" rect="17 262 33 289"/>
    <symbol char="365" rect="35 262 49 289"/>
    <symbol char="366" rect="51 262 67 289"/>
    <symbol char="367" rect="69 262 83 289"/>
    <symbol char="368" rect="85 262 101 289"/>
    <symbol char="369" rect="103 262 117 289"/>
    <symbol char="370" rect="119 262 135 289"/>
    <symbol char="371" rect="137 262 151 289"/>
    <symbol char="372" rect="153 262 175 289"/>
    <symbol char="373" rect="177 262 195 289"/>
    <symbol char="374" rect="197 262 211 289" right="-1"/>
    <symbol char="375" rect="213 262 226 289"/>
    <symbol char="376" rect="228 262 242 289" right="-1"/>
    <symbol char="377" rect="244 262 259 289"/>
    <symbol char="378" rect="261 262 273 289"/>
    <symbol char="379" rect="275 262 290 289"/>
    <symbol char="380" rect="292 262 304 289"/>
    <symbol char="381" rect="306 262 321 289"/>
    <symbol char="382" rect="323 262 335 289"/>
    <symbol char="383" rect="337 262 346 289" right="-1"/>
    <symbol char="8211" rect="348 262 359 289"/>
    <symbol char="8212" rect="361 262 383 289"/>
    <symbol char="8216" rect="385 262 392 289"/>
    <symbol char="8217" rect="394 262 401 289"/>
    <symbol char="8220" rect="403 262 414 289"/>
    <symbol char="8221" rect="416 262 427 289"/>
    <symbol char="8230" rect="429 262 451 289"/>
  </resource>
</resources>
