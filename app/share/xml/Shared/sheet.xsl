<?xml version="1.0" encoding="UTF-8"?>
<!-- The printed character sheet of a character or monster: one or two pages of HTML kept to
     what Qt's rich text prints well (tables, borders, bold, small headings). Needs
     character-values.xsl. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

	<xsl:template name="page-head">
		<xsl:param name="title"/>
		<head>
			<meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
			<title><xsl:value-of select="$title"/></title>
			<style type="text/css">
				body { font-family: sans-serif; font-size: 9pt; }
				h1 { font-size: 16pt; margin: 0; }
				h2 { font-size: 10pt; margin-top: 6px; margin-bottom: 2px; background-color: #303030; color: #ffffff; }
				td, th { padding: 1px 4px; }
				th { background-color: #d8d8d8; text-align: left; white-space: nowrap; }
				.big { font-size: 13pt; font-weight: bold; }
				.small { font-size: 7pt; color: #505050; }
			</style>
		</head>
	</xsl:template>

	<!-- Name, player and the identity lines. -->
	<xsl:template name="identity">
		<table width="100%" cellspacing="0" border="0">
			<tr>
				<td><h1><xsl:value-of select="name"/></h1></td>
				<td align="right"><xsl:if test="string(player) != ''">Player: <b><xsl:value-of select="player"/></b></xsl:if></td>
			</tr>
		</table>
		<table width="100%" border="1" cellspacing="0" cellpadding="2">
			<tr>
				<td><span class="small">Race and classes</span><br/><b><xsl:call-template name="race-and-classes"/></b></td>
				<td><span class="small">Level</span><br/><b><xsl:value-of select="classes/total"/></b></td>
				<td><span class="small">Alignment</span><br/><b><xsl:value-of select="alignment/name"/></b></td>
				<td><span class="small">Deity</span><br/><b><xsl:value-of select="deity/name"/></b></td>
				<td><span class="small">Experience</span><br/><b><xsl:value-of select="experience"/></b></td>
			</tr>
			<tr>
				<td><span class="small">Size and type</span><br/><xsl:value-of select="size/category"/><xsl:text> </xsl:text><xsl:value-of select="size/type"/><xsl:value-of select="size/subtype"/></td>
				<td><span class="small">Gender</span><br/><xsl:value-of select="gender"/></td>
				<td><span class="small">Age, height, weight</span><br/><xsl:value-of select="age"/>, <xsl:value-of select="size/height"/>, <xsl:value-of select="size/weight"/></td>
				<td><span class="small">Hair and eyes</span><br/><xsl:value-of select="hair"/><xsl:if test="string(hair) != '' and string(eyes) != ''">, </xsl:if><xsl:value-of select="eyes"/></td>
				<td><span class="small">Challenge rating</span><br/><xsl:value-of select="challenge-rating"/></td>
			</tr>
		</table>
	</xsl:template>

	<xsl:template name="abilities">
		<table border="1" cellspacing="0" cellpadding="2">
			<tr><th>Ability</th><th>Score</th><th>Mod</th></tr>
			<xsl:for-each select="abilities/ability">
				<tr>
					<td><b><xsl:value-of select="abbr"/></b></td>
					<td align="center" class="big"><xsl:value-of select="base"/></td>
					<td align="center"><xsl:value-of select="modifier"/></td>
				</tr>
			</xsl:for-each>
		</table>
	</xsl:template>

	<xsl:template name="combat">
		<table width="100%" border="1" cellspacing="0" cellpadding="2">
			<tr><th>Hit points</th><th>AC</th><th>Touch</th><th>Flat-footed</th><th>Initiative</th><th>Speed</th></tr>
			<tr>
				<td align="center" class="big"><xsl:value-of select="hit-points"/></td>
				<td align="center" class="big"><xsl:call-template name="armor-class"/></td>
				<td align="center"><xsl:call-template name="armor-class"><xsl:with-param name="which" select="'touch'"/></xsl:call-template></td>
				<td align="center"><xsl:call-template name="armor-class"><xsl:with-param name="which" select="'flat'"/></xsl:call-template></td>
				<td align="center"><xsl:call-template name="initiative-total"/></td>
				<td align="center"><xsl:call-template name="speed"/></td>
			</tr>
		</table>
		<br/>
		<table width="100%" border="1" cellspacing="0" cellpadding="2">
			<tr><th>Save</th><th>Total</th><th>Base</th><th>Ability</th><th>Magic</th><th>Misc</th></tr>
			<xsl:for-each select="saving-throws/saving-throw">
				<tr>
					<td><b><xsl:value-of select="name"/></b> (<xsl:value-of select="ability"/>)</td>
					<td align="center" class="big"><xsl:call-template name="save-total"><xsl:with-param name="save" select="."/></xsl:call-template></td>
					<td align="center"><xsl:value-of select="modifiers/modifier[@name = 'base']/@value"/></td>
					<td align="center"><xsl:value-of select="modifiers/modifier[@name = 'ability']/@value"/></td>
					<td align="center"><xsl:value-of select="modifiers/modifier[@name = 'magic']/@value"/></td>
					<td align="center"><xsl:value-of select="modifiers/modifier[@name = 'misc']/@value"/></td>
				</tr>
			</xsl:for-each>
		</table>
		<br/>
		<table width="100%" border="1" cellspacing="0" cellpadding="2">
			<tr><th>Base attack</th><th>Melee</th><th>Ranged</th></tr>
			<tr>
				<td align="center"><xsl:value-of select="attacks/attack-string"/></td>
				<td align="center" class="big"><xsl:value-of select="attacks/melee/attack-string"/></td>
				<td align="center" class="big"><xsl:value-of select="attacks/ranged/attack-string"/></td>
			</tr>
		</table>
	</xsl:template>

	<xsl:template name="weapons">
		<xsl:if test="equiped-items/weapons/weapon">
			<h2>Weapons</h2>
			<table width="100%" border="1" cellspacing="0" cellpadding="2">
				<tr><th>Weapon</th><th>Attack</th><th>Damage</th><th>Critical</th><th>Range</th><th>Type</th></tr>
				<xsl:for-each select="equiped-items/weapons/weapon">
					<tr>
						<td><b><xsl:value-of select="name"/></b><xsl:if test="use-type"> <span class="small"> (<xsl:value-of select="use-type"/>)</span></xsl:if></td>
						<td align="center">
							<!-- Every attack of the weapon ("+14/+9"); a natural attack has its bonus alone. -->
							<xsl:choose>
								<xsl:when test="attack-string"><xsl:value-of select="attack-string"/></xsl:when>
								<xsl:otherwise><xsl:value-of select="bonus"/></xsl:otherwise>
							</xsl:choose>
						</td>
						<td align="center"><xsl:value-of select="damage"/></td>
						<td align="center"><xsl:value-of select="critical"/></td>
						<td align="center"><xsl:value-of select="range"/></td>
						<td><xsl:value-of select="damage-type"/></td>
					</tr>
				</xsl:for-each>
			</table>
		</xsl:if>
		<xsl:if test="equiped-items/armor | equiped-items/shield">
			<h2>Armor and shields</h2>
			<table width="100%" border="1" cellspacing="0" cellpadding="2">
				<tr><th>Item</th><th>Bonus</th><th>Max Dex</th><th>Check</th><th>Spell failure</th><th>Weight</th></tr>
				<xsl:for-each select="equiped-items/armor | equiped-items/shield">
					<tr>
						<td><b><xsl:value-of select="name"/></b></td>
						<td align="center"><xsl:value-of select="bonus"/></td>
						<td align="center"><xsl:value-of select="max-dex"/></td>
						<td align="center"><xsl:value-of select="check-penalty"/></td>
						<td align="center"><xsl:value-of select="spell-failure"/>%</td>
						<td><xsl:value-of select="weight"/></td>
					</tr>
				</xsl:for-each>
			</table>
		</xsl:if>
	</xsl:template>

	<xsl:template name="skills">
		<xsl:if test="skills/skill">
			<h2>Skills</h2>
			<table width="100%" border="1" cellspacing="0" cellpadding="1">
				<tr><th>Skill</th><th>Key</th><th>Total</th><th>Ranks</th><th>Ability</th><th>Misc</th></tr>
				<xsl:for-each select="skills/skill">
					<xsl:sort select="name"/>
					<tr>
						<td><xsl:value-of select="name"/><xsl:if test="armor-check"> *</xsl:if></td>
						<td><xsl:value-of select="ability"/></td>
						<td align="center"><b><xsl:call-template name="skill-total"/></b></td>
						<td align="center"><xsl:value-of select="modifiers/modifier[@name = 'rank']/@value"/></td>
						<td align="center"><xsl:value-of select="modifiers/modifier[@name = 'ability']/@value"/></td>
						<td align="center"><xsl:value-of select="modifiers/modifier[@name = 'misc']/@value"/></td>
					</tr>
				</xsl:for-each>
			</table>
			<span class="small">* armour check penalty applies</span>
		</xsl:if>
	</xsl:template>

	<xsl:template name="features">
		<xsl:if test="features/feats/feat">
			<h2>Feats</h2>
			<xsl:for-each select="features/feats/feat">
				<b><xsl:value-of select="name"/></b>
				<xsl:if test="benefit">: <xsl:value-of select="benefit"/></xsl:if>
				<br/>
			</xsl:for-each>
		</xsl:if>
		<xsl:if test="features/class-features | features/special-attacks | features/special-qualities | features/race-features">
			<h2>Special abilities</h2>
			<xsl:for-each select="features/class-features/class-feature">
				<b><xsl:value-of select="name"/>: </b>
				<xsl:for-each select="feature"><xsl:if test="position() &gt; 1">, </xsl:if><xsl:value-of select="."/></xsl:for-each>
				<br/>
			</xsl:for-each>
			<!-- A companion's features by its master's level; a master's from his familiar. -->
			<xsl:for-each select="features/class-features/animal-feature[feature]">
				<b>Companion: </b>
				<xsl:for-each select="feature"><xsl:if test="position() &gt; 1">, </xsl:if><xsl:value-of select="."/></xsl:for-each>
				<br/>
			</xsl:for-each>
			<xsl:if test="features/special-attacks/special-attack">
				<b>Special attacks: </b>
				<xsl:for-each select="features/special-attacks/special-attack"><xsl:if test="position() &gt; 1">, </xsl:if><xsl:value-of select="name"/></xsl:for-each>
				<br/>
			</xsl:if>
			<xsl:if test="features/special-qualities/special-quality">
				<b>Special qualities: </b>
				<xsl:for-each select="features/special-qualities/special-quality"><xsl:if test="position() &gt; 1">, </xsl:if><xsl:value-of select="."/></xsl:for-each>
				<br/>
			</xsl:if>
			<xsl:for-each select="features/race-features/race-feature"><xsl:value-of select="."/><br/></xsl:for-each>
		</xsl:if>
	</xsl:template>

	<xsl:template name="possessions">
		<h2>Possessions</h2>
		<table width="100%" border="1" cellspacing="0" cellpadding="1">
			<tr><th>Item</th><th>Weight</th></tr>
			<xsl:for-each select="items/item">
				<tr><td><xsl:value-of select="name"/></td><td><xsl:value-of select="weight"/></td></tr>
			</xsl:for-each>
		</table>
		<p>
			<b>Money: </b>
			<xsl:for-each select="currency/*"><xsl:if test="position() &gt; 1">, </xsl:if><xsl:value-of select="."/><xsl:text> </xsl:text><xsl:value-of select="local-name()"/></xsl:for-each>
			<xsl:if test="not(currency)">none</xsl:if>
			<br/>
			<b>Load: </b>carried <xsl:value-of select="load/carried"/> lb.; light <xsl:value-of select="load/light"/>, medium <xsl:value-of select="load/medium"/>, heavy <xsl:value-of select="load/heavy"/>
			<br/>
			<b>Languages: </b>
			<xsl:for-each select="languages/language"><xsl:if test="position() &gt; 1">, </xsl:if><xsl:value-of select="."/></xsl:for-each>
		</p>
	</xsl:template>

	<xsl:template name="spells">
		<xsl:if test="spells-known/class | spells-prepared/class">
			<h2>Spells</h2>
			<xsl:for-each select="spells-known/class">
				<p>
					<b><xsl:value-of select="full-name"/></b><xsl:text> </xsl:text><xsl:value-of select="name"/>
					<xsl:if test="spell-save-dc/level">
						<br/><span class="small">Save DC by level: <xsl:for-each select="spell-save-dc/level"><xsl:if test="position() &gt; 1"> / </xsl:if><xsl:value-of select="@value"/></xsl:for-each><xsl:for-each select="spell-save-dc/school">; <xsl:value-of select="name"/>: <xsl:for-each select="level"><xsl:if test="position() &gt; 1"> / </xsl:if><xsl:value-of select="@value"/></xsl:for-each></xsl:for-each></span>
					</xsl:if>
					<br/>
					<xsl:for-each select="spell"><xsl:sort select="level" data-type="number"/><xsl:sort select="name"/><xsl:if test="position() &gt; 1">, </xsl:if><xsl:value-of select="name"/> (<xsl:value-of select="level"/>)</xsl:for-each>
				</p>
			</xsl:for-each>
			<xsl:for-each select="spells-prepared/class[spell]">
				<p>
					<b>Prepared <xsl:value-of select="name"/></b><br/>
					<xsl:for-each select="spell"><xsl:sort select="level" data-type="number"/><xsl:sort select="name"/><xsl:if test="position() &gt; 1">, </xsl:if><xsl:value-of select="name"/><xsl:if test="number(count) &gt; 1"> x<xsl:value-of select="count"/></xsl:if></xsl:for-each>
				</p>
			</xsl:for-each>
		</xsl:if>
	</xsl:template>

	<xsl:template name="notes">
		<xsl:if test="notes/*[string(.) != '']">
			<h2>Notes</h2>
			<xsl:for-each select="notes/*[string(.) != '']">
				<p><b><xsl:value-of select="translate(substring(local-name(), 1, 1), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/><xsl:value-of select="translate(substring(local-name(), 2), '-', ' ')"/>: </b><xsl:value-of select="."/></p>
			</xsl:for-each>
		</xsl:if>
	</xsl:template>

	<!-- The whole sheet of one creature. -->
	<xsl:template name="character-sheet">
		<xsl:call-template name="identity"/>
		<h2>Abilities and combat</h2>
		<table width="100%" border="0" cellspacing="0">
			<tr>
				<td valign="top" width="20%"><xsl:call-template name="abilities"/></td>
				<td valign="top" width="80%"><xsl:call-template name="combat"/></td>
			</tr>
		</table>
		<xsl:call-template name="weapons"/>
		<xsl:call-template name="skills"/>
		<xsl:call-template name="features"/>
		<xsl:call-template name="possessions"/>
		<xsl:call-template name="spells"/>
		<xsl:call-template name="notes"/>
		<xsl:for-each select="animals/animal[name]">
			<h2>
				<xsl:choose>
					<xsl:when test="string(animal-type) != ''"><xsl:value-of select="animal-type"/></xsl:when>
					<xsl:otherwise>Companion</xsl:otherwise>
				</xsl:choose>
			</h2>
			<xsl:call-template name="identity"/>
			<table width="100%" border="0" cellspacing="0">
				<tr>
					<td valign="top" width="20%"><xsl:call-template name="abilities"/></td>
					<td valign="top" width="80%"><xsl:call-template name="combat"/></td>
				</tr>
			</table>
			<xsl:call-template name="weapons"/>
			<xsl:call-template name="skills"/>
			<xsl:call-template name="features"/>
		</xsl:for-each>
	</xsl:template>

</xsl:stylesheet>
